#include "settings/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace zz {

namespace fs = std::filesystem;

namespace {

fs::path ResolveLink(const fs::path& target) {
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) return resolved;
    }
    return target;
}

void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const fs::path& target, mode_t newFileMode)
    : target_(ResolveLink(target)) {
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            // A device or a pipe: there is nothing to replace, only something to write to.
            fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
            return;
        }
        if (::access(target_.c_str(), W_OK) != 0) return;
        if (OpenTemporary(newFileMode)) (void)::fchmod(fd_, st.st_mode & 07777);
        return;
    }
    if (errno == ENOENT) OpenTemporary(newFileMode);
}

bool AtomicFileWriter::OpenTemporary(mode_t newFileMode) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target_.parent_path();
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const std::string name = "." + target_.filename().string() + ".tmp-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(counter++);
        temp_ = folder.empty() ? fs::path(name) : folder / name;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) temp_.clear();
    return fd_ >= 0;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty() && !committed_) ::unlink(temp_.c_str());
}

bool AtomicFileWriter::Write(std::string_view text) {
    if (fd_ < 0 || failed_) return false;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0 || failed_ || committed_) return false;
    const int fd = fd_;
    fd_ = -1;
    if (temp_.empty()) {
        // In place: a device need not support fsync; the close reports what it can.
        return ::close(fd) == 0;
    }
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) return false;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    committed_ = true;
    SyncFolder(target_.parent_path());
    return true;
}

bool AtomicFileWriter::WriteFile(const fs::path& target, std::string_view text,
                                 mode_t newFileMode) {
    AtomicFileWriter writer(target, newFileMode);
    return writer.Write(text) && writer.Commit();
}

}  // namespace zz
