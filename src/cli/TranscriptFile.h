#pragma once
// --transcript FILE: the traffic as the terminal shows it ("Tx: " / "Rx: " lines), one per line,
// written as it happens and checked at the end (a full disk is reported, not a short file).
#include <memory>
#include <string>

#include "settings/CheckedOutput.h"
#include "transport/TrafficLog.h"

namespace zz::cli {

class TranscriptFile : public TrafficLog {
public:
    explicit TranscriptFile(const std::string& path);
    bool IsOpen() const { return out_ != nullptr; }
    // Why it could not be opened.
    const std::string& Problem() const { return problem_; }

    void AppendTerminalLine(const std::string& line) override;
    // The bare copy of the same line (the communication dialog's list) would only repeat it.
    void AppendMessage(const std::string& /*line*/) override {}

    // Closes the file; false with the reason when any line could not be written.
    bool Finish(std::string& reason);

private:
    std::string problem_;
    std::unique_ptr<CheckedOutput> out_;
};

}  // namespace zz::cli
