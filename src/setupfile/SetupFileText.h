#pragma once
// The text of a camera set-up file as lines, read once (so pipes and standard input work) and
// with the files found in the wild in mind: a UTF-8 byte-order mark is skipped; CR LF, LF and a
// lone CR all end a line; UTF-16 text, NUL bytes and files larger than any set-up file are
// refused. LUT files and other line files of the tool are read by the same rules, each with
// its own size cap.
#include <string>
#include <vector>

#include "settings/InputFile.h"

namespace zz {

class SetupFileText {
public:
    // Far above any real set-up file (a few kilobytes, or some hundred with LUT lines), far
    // below what would hurt to hold in memory; /dev/zero stops here too.
    static constexpr size_t kMaxBytes = 16u * 1024u * 1024u;
    static constexpr InputFile::Kind kSetupFile{"a camera set-up file", kMaxBytes};

    enum class Outcome { kOk, kCannotOpen, kTooLarge, kNotText };

    // Reads path whole. On failure reason says why in words (for kCannotOpen the system's).
    static Outcome ReadPath(const std::string& path, std::vector<std::string>& lines,
                            std::string& reason, const InputFile::Kind& kind = kSetupFile);
    // The same from an open descriptor (standard input); the descriptor stays open.
    static Outcome ReadFd(int fd, std::vector<std::string>& lines, std::string& reason,
                          const InputFile::Kind& kind = kSetupFile);
    // Splits bytes already read.
    static Outcome Split(const std::string& bytes, std::vector<std::string>& lines,
                         std::string& reason, const InputFile::Kind& kind = kSetupFile);
};

}  // namespace zz
