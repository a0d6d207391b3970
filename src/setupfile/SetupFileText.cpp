/*
 * Turns a file, or bytes already read, into text lines by one set of rules. ReadPath and ReadFd
 * read the whole input through InputFile, map its outcome, and hand the bytes to Split. Split
 * checks the size cap, refuses UTF-16 and NUL bytes, skips a UTF-8 mark and cuts the lines at line
 * ends.
 */
#include "setupfile/SetupFileText.h"

namespace zz {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Any InputFile outcome other than kOk and kTooLarge becomes kCannotOpen.
SetupFileText::Outcome FromInput(InputFile::Outcome outcome) {
    switch (outcome) {
        case InputFile::Outcome::kOk: return SetupFileText::Outcome::kOk;
        case InputFile::Outcome::kTooLarge: return SetupFileText::Outcome::kTooLarge;
        case InputFile::Outcome::kCannotOpen: break;
    }
    return SetupFileText::Outcome::kCannotOpen;
}

}  // namespace

SetupFileText::Outcome SetupFileText::ReadPath(const std::string& path,
                                               std::vector<std::string>& lines,
                                               std::string& reason, const InputFile::Kind& kind) {
    // Cleared first, so every failure leaves no lines.
    lines.clear();
    std::string bytes;
    const Outcome read = FromInput(InputFile::Read(path, kind, bytes, reason));
    return read == Outcome::kOk ? Split(bytes, lines, reason, kind) : read;
}

SetupFileText::Outcome SetupFileText::ReadFd(int fd, std::vector<std::string>& lines,
                                             std::string& reason, const InputFile::Kind& kind) {
    lines.clear();
    std::string bytes;
    const Outcome read = FromInput(InputFile::ReadFd(fd, kind, bytes, reason));
    return read == Outcome::kOk ? Split(bytes, lines, reason, kind) : read;
}

SetupFileText::Outcome SetupFileText::Split(const std::string& bytes,
                                            std::vector<std::string>& lines, std::string& reason,
                                            const InputFile::Kind& kind) {
    lines.clear();
    // Checked again here because Split can be given bytes read elsewhere.
    if (bytes.size() > kind.maxBytes) {
        reason = InputFile::TooLargeText(kind);
        return Outcome::kTooLarge;
    }
    // FF FE and FE FF are the two UTF-16 byte-order marks.
    const bool utf16Bom = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                                (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    // UTF-16 without a mark shows as NUL bytes between the letters; no text file has one.
    if (utf16Bom || bytes.find('\0') != std::string::npos) {
        reason = utf16Bom ? "UTF-16 text; save it as UTF-8 or ASCII and read it again"
                          : std::string("holds NUL bytes (UTF-16 or binary); ") + kind.name +
                                " is plain text";
        return Outcome::kNotText;
    }
    // With fewer than 3 bytes the compare fails and reading starts at 0.
    size_t pos = bytes.compare(0, 3, kUtf8Bom) == 0 ? 3 : 0;
    while (pos < bytes.size()) {
        // "A\r\nB\rC\n" gives "A", "B", "C": CR LF counts as one end, and a final line end adds no
        // empty line. "A\n\nB" gives "A", "", "B".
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
