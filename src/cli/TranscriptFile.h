#pragma once
// --transcript FILE: the traffic as the terminal shows it ("Tx: " / "Rx: " lines), one per line.
#include <fstream>
#include <string>

#include "transport/TrafficLog.h"

namespace zz::cli {

class TranscriptFile : public TrafficLog {
public:
    explicit TranscriptFile(const std::string& path);
    bool IsOpen() const { return out_.is_open() && out_.good(); }

    void AppendTerminalLine(const std::string& line) override;
    // The bare copy of the same line (the communication dialog's list) would only repeat it.
    void AppendMessage(const std::string& /*line*/) override {}

private:
    std::ofstream out_;
};

}  // namespace zz::cli
