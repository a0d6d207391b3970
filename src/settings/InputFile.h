#pragma once
// The one rule for every file and device the programs read: read whole, at most a cap sized to
// what such a file can hold, so /dev/zero, a runaway pipe or a huge file ends with a clear
// message instead of filling the memory. A folder is refused; a FIFO is read like a pipe (a
// FIFO without a writer reads as empty instead of blocking the open).
#include <cstddef>
#include <string>

namespace zz {

class InputFile {
public:
    enum class Outcome { kOk, kCannotOpen, kTooLarge };

    // A kind of file: what it is called in messages and the most it may hold.
    struct Kind {
        const char* name;  // "a camera set-up file"
        size_t maxBytes;
    };

    // Reads path whole into bytes. On failure reason says why in words, without the path
    // (callers name the file): the system's reason, "is a folder, not a file", or
    // "larger than 64 KB, more than a LUT file holds".
    static Outcome Read(const std::string& path, const Kind& kind, std::string& bytes,
                        std::string& reason);
    // The same from an open descriptor (standard input); the descriptor stays open.
    static Outcome ReadFd(int fd, const Kind& kind, std::string& bytes, std::string& reason);

    // "16 MB", "64 KB", "512 bytes".
    static std::string SizeText(size_t bytes);
    static std::string TooLargeText(const Kind& kind);
};

}  // namespace zz
