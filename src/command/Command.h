#pragma once
// The command engine: queries and sets with time-outs, reply collection and checking, failure
// reports and the online state. Single-threaded (the UI thread); waits block the caller.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "command/CommandText.h"
#include "command/SentText.h"
#include "command/OnlineStatusNotifier.h"
#include "command/PassStop.h"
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

    // A text command's value is the reply text after the operator as the camera sent it (case,
    // blanks and commas kept); the mnemonic is matched on the normalised form. A reply to a
    // number command that holds no digit at all is refused like a reply for another command.
    bool QueryReply(int commandId, int timeoutMs, CommandValue& value);
    bool QueryValue(int commandId, int timeoutMs, int32_t& value);
    bool QueryStringValue(int commandId, int timeoutMs, std::string& value);
    bool QueryText(const std::string& requestLine, int timeoutMs, bool reportOffline,
                   int32_t& value);
    // As QueryText, but only "MNEMONIC=<number>" for the mnemonic asked counts as an answer
    // (a whole number: sign, decimal or 0x digits); any other line is a failed request, named
    // in LastFailure, with no message and the online state unchanged. For transfers of many
    // values, where a stray line must not shift the rest.
    bool QueryNumber(const std::string& requestLine, const std::string& mnemonic, int timeoutMs,
                     bool reportOffline, int32_t& value);
    bool SetCommandValue(int commandId, const CommandValue& value, int timeoutMs);
    bool SetValue(int commandId, int32_t value, int timeoutMs);
    bool SetText(int commandId, const std::string& text, int timeoutMs);
    bool WaitComplete(int timeoutMs);
    bool SendLine(const std::string& line);

    // Receive primitives. PollLine takes the bytes that are there, without waiting, until one
    // line is complete (true) or none is left (false); the line is kept for TakeLine.
    void ClearReceive();
    bool PollLine(bool log);
    std::string TakeLine();  // the oldest collected line; "" when there is none

    // Long passes end through this: Cancel, exit, hang-up, a run of unanswered requests. While
    // it holds requests back, every request fails at once without sending.
    PassStop& Passes() { return passes_; }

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
    // ERR Bad parameter", "answered HB=3" (to GA?), "answered GA=x (no number)", "the line to
    // the camera is down". Callers name the request themselves.
    const std::string& LastFailure() const { return lastFailure_; }
    // The last failed request and why ("BL=5: refused: ERR Busy"), kept until the next failure
    // (LastFailure is cleared by every request): the status text shows it.
    const std::string& LastError() const { return lastError_; }
    // Requests that failed since construction (unanswered, refused, or the line down): a caller
    // compares it before and after a step to learn whether any request of the step failed.
    uint64_t FailureCount() const { return failures_; }

    // One time-out for every request instead of the callers' own (the command-line tool's
    // --timeout); 0 gives each request its caller's time-out again.
    void SetTimeoutOverrideMs(int ms) { timeoutOverrideMs_ = ms > 0 ? ms : 0; }
    int TimeoutOverrideMs() const { return timeoutOverrideMs_; }

    // A pass's event-loop turn (painting, the progress window's Cancel) run once while the next
    // request's reply is still on the wire, instead of after it. Taken by the next wait for a
    // reply, or dropped by the caller with nullptr when no request was sent. A request made
    // from inside the turn is not sent: it would throw away the reply under way.
    void SetWaitTurn(std::function<void()> turn) { waitTurn_ = std::move(turn); }

    // The start of every request: ClearReceive, and unattended the drain and guard above.
    // False (nothing may be sent) when the line is down. Callers that send their own line and
    // wait with WaitComplete may call it first.
    bool BeginRequest();

private:
    void NoteFailure(std::string reason);
    // A request that got no answer within its time-out (the pass stop counts them in a row).
    void NoteUnanswered(int timeoutMs);
    bool CheckLineDown();
    // Sends the caller's line and waits for a reply line; a time-out is noted (and reported
    // offline when asked) and gives false.
    bool AskLine(const std::string& requestLine, int timeoutMs, bool reportOffline);
    int EffectiveTimeout(int timeoutMs) const {
        return timeoutOverrideMs_ > 0 ? timeoutOverrideMs_ : timeoutMs;
    }
    // Waits until PollLine has completed a new line or timeoutMs has passed since the call;
    // ends at once (false) when the line is down or the program is exiting.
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
    bool lineWasUp_ = false;  // the channel was open at the last timer tick
    bool guardPending_ = false;
    std::chrono::steady_clock::time_point failedAt_{};
    std::chrono::steady_clock::time_point lastByteAt_{};
    std::string lastFailure_;
    std::string lastError_;
    int timeoutOverrideMs_ = 0;
    uint64_t failures_ = 0;
    std::string request_;  // the request under way, without its line end
    std::function<void()> waitTurn_;
    bool inWaitTurn_ = false;
    PassStop passes_;
};

}  // namespace zz
