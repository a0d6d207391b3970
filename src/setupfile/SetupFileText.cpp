#include "setupfile/SetupFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "transport/UniqueFd.h"

namespace zz {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

std::string SizeText() { return std::to_string(SetupFileText::kMaxBytes / (1024 * 1024)) + " MB"; }

}  // namespace

SetupFileText::Outcome SetupFileText::ReadPath(const std::string& path,
                                               std::vector<std::string>& lines,
                                               std::string& reason) {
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
        reason = std::strerror(EISDIR);
        return Outcome::kCannotOpen;
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) (void)::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return ReadFd(fd.Get(), lines, reason);
}

SetupFileText::Outcome SetupFileText::ReadFd(int fd, std::vector<std::string>& lines,
                                             std::string& reason) {
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            return Outcome::kCannotOpen;
        }
        if (bytes.size() + static_cast<size_t>(n) > kMaxBytes) {
            reason = "larger than " + SizeText() + "; not a camera set-up file";
            return Outcome::kTooLarge;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return Split(bytes, lines, reason);
}

SetupFileText::Outcome SetupFileText::Split(const std::string& bytes,
                                            std::vector<std::string>& lines, std::string& reason) {
    lines.clear();
    if (bytes.size() > kMaxBytes) {
        reason = "larger than " + SizeText() + "; not a camera set-up file";
        return Outcome::kTooLarge;
    }
    const bool utf16Bom = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                                (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    // UTF-16 without a mark shows as NUL bytes between the letters; no set-up file has one.
    if (utf16Bom || bytes.find('\0') != std::string::npos) {
        reason = utf16Bom ? "UTF-16 text; save it as UTF-8 or ASCII and load it again"
                          : "holds NUL bytes (UTF-16 or binary); a set-up file is plain text";
        return Outcome::kNotText;
    }
    size_t pos = bytes.compare(0, 3, kUtf8Bom) == 0 ? 3 : 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return Outcome::kOk;
}

}  // namespace zz
