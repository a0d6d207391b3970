#include "cli/TranscriptFile.h"

namespace zz::cli {

TranscriptFile::TranscriptFile(const std::string& path)
    : out_(path, std::ios::out | std::ios::trunc) {}

void TranscriptFile::AppendTerminalLine(const std::string& line) {
    // Flushed per line so that the file is complete even when the program is interrupted.
    out_ << line << '\n';
    out_.flush();
}

}  // namespace zz::cli
