#include "cli/TranscriptFile.h"

namespace zz::cli {

TranscriptFile::TranscriptFile(const std::string& path)
    : out_(CheckedOutput::Open(path, false, problem_)) {}

void TranscriptFile::AppendTerminalLine(const std::string& line) {
    if (!out_) return;
    // Flushed per line so that the file is complete even when the program is interrupted.
    *out_ << line << '\n';
    out_->flush();
}

bool TranscriptFile::Finish(std::string& reason) {
    if (!out_) return true;
    const bool written = out_->Finish(reason);
    out_.reset();
    return written;
}

}  // namespace zz::cli
