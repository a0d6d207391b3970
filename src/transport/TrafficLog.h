#pragma once
// Where sent and received lines are reported: the terminal's list ("Tx: " / "Rx: " + line) and the
// communication dialog's message list (the bare line). Lines arrive without CR / LF.
#include <string>

namespace zz {

class TrafficLog {
public:
    virtual ~TrafficLog() = default;
    virtual void AppendTerminalLine(const std::string& line) = 0;
    virtual void AppendMessage(const std::string& line) = 0;
};

}  // namespace zz
