/*
 * Writes a file so its target is replaced whole or not at all. The constructor checks the target,
 * then either opens a uniquely named temporary file beside it or falls back to the target itself:
 * directly for a device or pipe, and in place for a regular file whose folder refuses new files.
 * Write appends through WriteAll, and Commit syncs and closes, then renames the temporary file
 * over the target and syncs the folder. The call order is constructor, any number of Writes, then
 * one Commit. The destructor removes any temporary file not committed, and OpenStream applies the
 * same link rule for files written as they go.
 */
#include "settings/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/UniqueFd.h"

namespace zz {

namespace fs = std::filesystem;

namespace {

// Only a link is resolved. On any error the path comes back as given, so later stat and open calls
// see the link itself.
fs::path ResolveLink(const fs::path& target) {
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) return resolved;
    }
    return target;
}

// An empty parent means the current folder. Failures are dropped, because Commit has already
// renamed the file by then.
void SyncFolder(const fs::path& folder) {
    const UniqueFd fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) (void)::fsync(fd.Get());
}

}  // namespace

// Refuses only when every test holds: lstat shows a link, its folder has both the sticky and
// other-write bits, and the link's owner is neither the effective user nor the folder's owner. A
// failed lstat or stat means no refusal. Example: a link owned by another uid in a mode 1777
// folder is refused, but the same link in a 0755 folder is not.
std::string AtomicFileWriter::LinkRefusal(const fs::path& target) {
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {};
    const fs::path folder = target.parent_path();
    struct stat dir {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) return {};
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    if (!shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid) return {};
    return target.string() +
           " is a symbolic link that another user owns in a shared folder; it is not followed";
}

// Opens the target itself, with no temporary file. O_APPEND keeps the old text and O_TRUNC drops
// it. A new file gets 0666 less the umask, and existing targets that are neither folders nor
// regular files pass the checks.
int AtomicFileWriter::OpenStream(const fs::path& path, bool append, std::string& problem) {
    problem = LinkRefusal(path);
    if (!problem.empty()) return -1;
    const fs::path target = ResolveLink(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            problem = "it is a folder";
            return -1;
        }
        // Mask 0222 covers all three write bits. A 0444 file is refused even when access would
        // allow it.
        if (S_ISREG(st.st_mode) &&
            ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
            problem = "the file is read-only";
            return -1;
        }
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : O_TRUNC);
    // A link that turns up between the check and the open is not followed either.
    if (target == path) flags |= O_NOFOLLOW;
    // O_NOFOLLOW is set only when the path was not a link, so only then can ELOOP mean a link
    // appeared in between.
    const int fd = ::open(target.c_str(), flags, 0666);
    if (fd < 0) {
        problem = errno == ELOOP ? path.string() + " is a symbolic link that appeared while it was "
                                                   "opened; it is not followed"
                                 : std::strerror(errno);
    }
    return fd;
}

// The probe is destroyed on return, and its destructor closes the descriptor and unlinks any
// temporary file it made. A target opened directly or in place is not truncated.
bool AtomicFileWriter::CanWrite(const fs::path& target, std::string& reason) {
    const AtomicFileWriter probe(target);
    reason = probe.Problem();
    return probe.IsOpen();
}

AtomicFileWriter::AtomicFileWriter(const fs::path& target, mode_t newFileMode) {
    // A refused target keeps its unresolved path and fd_ stays -1.
    problem_ = LinkRefusal(target);
    if (!problem_.empty()) {
        target_ = target;
        linkRefused_ = true;
        return;
    }
    // Resolving the link makes the later rename replace the named file, not the link.
    target_ = ResolveLink(target);
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            // A device or a pipe: there is nothing to replace, only something to write to.
            fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0) problem_ = std::strerror(errno);
            return;
        }
        // No write bit at all: made read-only on purpose, which root's rights do not undo.
        if ((st.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0) {
            problem_ = "the file is read-only";
            return;
        }
        // The replacement takes all of the old mode bits, including setuid, setgid and sticky. A
        // failed fchmod is ignored.
        if (OpenTemporary(newFileMode)) {
            (void)::fchmod(fd_, st.st_mode & 07777);
            return;
        }
        // Saved at once: OpenTemporary leaves errno as its failed open set it.
        const int error = errno;
        // Only refused permission leads to in-place writing. inPlace_ makes Commit cut the file to
        // written_.
        if (error == EACCES || error == EPERM) {
            // No new file may be made in the folder, but the file itself may be written.
            fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
            inPlace_ = fd_ >= 0;
            if (fd_ < 0) problem_ = std::strerror(errno);
            return;
        }
        problem_ = std::strerror(error);
        return;
    }
    // A failed stat means a new file only on ENOENT; any other error is reported.
    if (errno != ENOENT) {
        problem_ = std::strerror(errno);
        return;
    }
    // A new file keeps newFileMode less the umask, with no fchmod.
    if (!OpenTemporary(newFileMode)) problem_ = std::strerror(errno);
}

// Names look like ".settings.ini.tmp-4242-7": the pid keeps processes apart and the static atomic
// counter keeps writers in one process apart. With O_EXCL, EEXIST moves on to the next number, up
// to 100 tries, while any other error stops the loop. On failure temp_ is cleared so the
// destructor unlinks nothing, and errno is kept for the constructor.
bool AtomicFileWriter::OpenTemporary(mode_t newFileMode) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target_.parent_path();
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict, a false positive) on "." + string.
        std::string name(1, '.');
        name += target_.filename().string();
        name += ".tmp-";
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(counter++);
        temp_ = folder.empty() ? fs::path(name) : folder / name;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int error = errno;  // kept for the caller
        temp_.clear();
        errno = error;
    }
    return fd_ >= 0;
}

// After a failed rename the temporary file is still named in temp_ and gets removed here, so the
// target is left as it was.
AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty() && !committed_) ::unlink(temp_.c_str());
}

// Loops over partial writes, for example 10 bytes sent as 4 then 6. EINTR retries; a write of 0
// bytes counts as EIO.
int AtomicFileWriter::WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// A failure is sticky: every later Write and Commit returns false. written_ counts bytes for the
// in-place cut.
bool AtomicFileWriter::Write(std::string_view text) {
    if (fd_ < 0 || failed_) return false;
    if (WriteAll(fd_, text) != 0) {
        failed_ = true;
        return false;
    }
    written_ += text.size();
    return true;
}

// fd_ is set to -1 before any step, so the destructor never closes twice and a second Commit
// returns false.
bool AtomicFileWriter::Commit() {
    if (fd_ < 0 || failed_ || committed_) return false;
    const int fd = fd_;
    fd_ = -1;
    if (inPlace_) {
        // The old text may be longer than the new one.
        const bool cut = ::ftruncate(fd, static_cast<off_t>(written_)) == 0;
        // The file is synced only after a successful cut.
        const bool synced = cut && ::fsync(fd) == 0;
        committed_ = ::close(fd) == 0 && synced;
        return committed_;
    }
    if (temp_.empty()) {
        // In place: a device need not support fsync; the close reports what it can.
        return ::close(fd) == 0;
    }
    // Syncing comes before the rename, so the new name never points at data not yet on disk.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) return false;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    committed_ = true;
    // committed_ is set before the folder sync, so the destructor keeps the renamed file.
    SyncFolder(target_.parent_path());
    return true;
}

// Write returns false when nothing is open. Empty text writes nothing but still commits an empty
// file.
bool AtomicFileWriter::WriteFile(const fs::path& target, std::string_view text,
                                 mode_t newFileMode) {
    AtomicFileWriter writer(target, newFileMode);
    return writer.Write(text) && writer.Commit();
}

}  // namespace zz
