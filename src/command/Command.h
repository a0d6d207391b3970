#pragma once
// The command engine: queries and sets with time-outs, reply collection and checking, failure
// reports and the online state. Single-threaded (the UI thread); waits block the caller.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "command/CommandText.h"
#include "command/SentText.h"
#include "command/OnlineStatusNotifier.h"
#include "platform/MessageSink.h"
#include "transport/SerialChannel.h"

namespace zz {

// Shown while WaitComplete waits (the GUI's busy cursor); optional.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

class Command {
public:
    Command(SerialChannel& channel, OnlineStatusNotifier& notifier, MessageSink& sink);
    void SetBusyIndicator(BusyIndicator* busy) { busy_ = busy; }

    // The 25 ms timer's work: collect and log the lines the camera sent between requests.
    // Never blocks; call it from whatever periodic timer the program has.
    void OnTimer();

    bool QueryReply(int commandId, int timeoutMs, CommandValue& value);
    bool QueryValue(int commandId, int timeoutMs, int32_t& value);
    bool QueryStringValue(int commandId, int timeoutMs, std::string& value);
    bool QueryText(const std::string& requestLine, int timeoutMs, bool reportOffline,
                   int32_t& value);
    bool SetCommandValue(int commandId, const CommandValue& value, int timeoutMs);
    bool SetValue(int commandId, int32_t value, int timeoutMs);
    bool SetText(int commandId, const std::string& text, int timeoutMs);
    bool WaitComplete(int timeoutMs);
    bool SendLine(const std::string& line) { return channel_.SendLine(line); }

    // Receive primitives. PollLine takes the bytes that are there, without waiting, until one
    // line is complete (true) or none is left (false); the line is kept for TakeLine.
    void ClearReceive();
    bool PollLine(bool log);
    std::string TakeLine();  // the oldest collected line; "" when there is none

    SerialChannel& Channel() { return channel_; }
    OnlineStatusNotifier& Notifier() { return notifier_; }
    MessageSink& Sink() { return sink_; }

    // Size of the line being assembled; a longer line is dropped with a message.
    static constexpr int kRxBufferSize = 1024;
    static_assert(SentText::kMaxLine == kRxBufferSize - 1);

    // Programs without the 25 ms timer (the command-line tool) run the engine unattended: every
    // request first takes off and logs what the camera sent since the last one; the request
    // after a failed one first lets the line go quiet for kGuardMs (at most kMaxGuardMs), so a
    // reply still in flight is logged and dropped instead of being taken for the next request;
    // and once the line has hung up no request sends anything or waits.
    static constexpr int kGuardMs = 100;
    static constexpr int kMaxGuardMs = 1000;
    void SetUnattended(bool on) { unattended_ = on; }
    bool Unattended() const { return unattended_; }
    // Unattended: a request found the line hung up (the device gone, the camera process ended).
    bool LineDown() const { return lineDown_; }
    // Why the last failed request failed, in words: "no reply within 2500 ms", "refused:
    // ERR Bad parameter", "answered HB=3 for GA?", "the line to the camera is down".
    const std::string& LastFailure() const { return lastFailure_; }
    // Requests that failed since construction (unanswered, refused, or the line down): a caller
    // compares it before and after a step to learn whether any request of the step failed.
    uint64_t FailureCount() const { return failures_; }

    // The start of every request: ClearReceive, and unattended the drain and guard above.
    // False (nothing may be sent) when the line is down. Callers that send their own line and
    // wait with WaitComplete may call it first.
    bool BeginRequest();

private:
    void NoteFailure(std::string reason);
    bool CheckLineDown();
    // Waits until PollLine has completed a new line or timeoutMs has passed since the call.
    bool WaitLine(int timeoutMs);
    void ReportLine(const std::string& line);

    SerialChannel& channel_;
    OnlineStatusNotifier& notifier_;
    MessageSink& sink_;
    BusyIndicator* busy_ = nullptr;
    char rxBuffer_[kRxBufferSize] = {};
    int rxPos_ = 0;
    // An overflow has been reported and no line feed has come since.
    bool overflowed_ = false;
    std::deque<std::string> lines_;
    // Counts every line completed since construction; a wait compares it with its start value,
    // so a line collected by a nested call (a message box's loop) still ends the wait.
    uint64_t linesCompleted_ = 0;
    bool unattended_ = false;
    bool lineDown_ = false;
    bool guardPending_ = false;
    std::chrono::steady_clock::time_point failedAt_{};
    std::chrono::steady_clock::time_point lastByteAt_{};
    std::string lastFailure_;
    uint64_t failures_ = 0;
};

}  // namespace zz
