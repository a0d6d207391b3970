/*
 * Reads a whole file into memory, up to the cap in Kind. Read opens without blocking, refuses
 * folders and regular files over the cap by their size, makes reads block again and hands over to
 * ReadFd. ReadFd reads to end of file and stops as soon as more than maxBytes have arrived. On any
 * outcome but kOk, bytes comes back empty.
 */
#include "settings/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/UniqueFd.h"

namespace zz {

// Only exact multiples are shortened: 2097152 gives "2 MB", while 1536 gives "1536 bytes".
std::string InputFile::SizeText(size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string InputFile::TooLargeText(const Kind& kind) {
    return "larger than " + SizeText(kind.maxBytes) + ", more than " + kind.name + " holds";
}

InputFile::Outcome InputFile::Read(const std::string& path, const Kind& kind, std::string& bytes,
                                   std::string& reason) {
    bytes.clear();
    // Non-blocking open: a FIFO without a writer must not hang the open itself.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) {
        reason = std::strerror(errno);
        return Outcome::kCannotOpen;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        reason = std::strerror(errno);
        return Outcome::kCannotOpen;
    }
    if (S_ISDIR(st.st_mode)) {
        reason = "is a folder, not a file";
        return Outcome::kCannotOpen;
    }
    // Only regular files report a size; pipes and devices are caught by ReadFd.
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kind.maxBytes) {
        reason = TooLargeText(kind);
        return Outcome::kTooLarge;
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    // Blocking again, so reads wait for data instead of failing with EAGAIN. fcntl failures are
    // ignored.
    if (flags >= 0) (void)::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return ReadFd(fd.Get(), kind, bytes, reason);
}

InputFile::Outcome InputFile::ReadFd(int fd, const Kind& kind, std::string& bytes,
                                     std::string& reason) {
    bytes.clear();
    char chunk[65536];
    for (;;) {
        // One byte beyond the cap tells a file of exactly the cap from a larger one.
        const size_t room = kind.maxBytes + 1 - bytes.size();
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, room));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // EISDIR covers callers that pass a folder's descriptor straight to ReadFd.
            reason = errno == EISDIR ? "is a folder, not a file" : std::strerror(errno);
            bytes.clear();
            return Outcome::kCannotOpen;
        }
        bytes.append(chunk, static_cast<size_t>(n));
        if (bytes.size() > kind.maxBytes) {
            reason = TooLargeText(kind);
            bytes.clear();
            return Outcome::kTooLarge;
        }
    }
    return Outcome::kOk;
}

}  // namespace zz
