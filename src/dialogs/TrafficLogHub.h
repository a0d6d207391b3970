#pragma once
// The channel's one traffic log, fanned out to the two lists that show it: the terminal's
// ("Tx: " / "Rx: " lines) and the communication dialog's message list (bare lines). Either list
// may be absent; lines are then simply not shown there.
#include <functional>
#include <string>

#include "transport/TrafficLog.h"

namespace zz {

class TrafficLogHub : public TrafficLog {
public:
    using Sink = std::function<void(const std::string&)>;

    void SetTerminalSink(Sink sink) { terminal_ = std::move(sink); }
    void SetMessageSink(Sink sink) { messages_ = std::move(sink); }

    void AppendTerminalLine(const std::string& line) override {
        if (terminal_) terminal_(line);
    }
    void AppendMessage(const std::string& line) override {
        if (messages_) messages_(line);
    }

private:
    Sink terminal_;
    Sink messages_;
};

}  // namespace zz
