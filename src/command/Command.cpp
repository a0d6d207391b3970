#include "command/Command.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "command/CommandTable.h"
#include "command/SentText.h"

namespace zz {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kCaptionMismatch = "Communication Error<1>";
constexpr const char* kCaptionRefused = "Communication Error<2>";
constexpr const char* kCaptionOverflow = "Communication Error";
constexpr const char* kOverflowText = "RS-232C receiving buffer overflowed";
constexpr const char* kLineDownText = "the line to the camera is down";

// A burst of unsolicited lines is drained in one tick, but a chatty camera must not keep the
// UI thread inside the timer for long.
constexpr int kMaxLinesPerTick = 64;

// The reply as the user should see it: the line without blanks, CR and LF, in its own case.
std::string FullText(const std::string& line) {
    std::string full;
    full.reserve(line.size());
    for (char c : line) {
        if (c != ' ' && c != '\r' && c != '\n') full.push_back(c);
    }
    return full;
}

// The value text of a reply as the camera sent it: everything after the operator (the first
// "=", else the first "?"), letter case, blanks and commas kept.
std::string ValueAsSent(const std::string& line) {
    size_t op = line.find('=');
    if (op == std::string::npos) op = line.find('?');
    return op == std::string::npos ? std::string() : line.substr(op + 1);
}

}  // namespace

Command::Command(SerialChannel& channel, OnlineStatusNotifier& notifier, MessageSink& sink)
    : channel_(channel), notifier_(notifier), sink_(sink) {
    // Unattended, a hung-up line already fails every request at once and is reported apart.
    passes_.SetLineCheck([this] { return unattended_ || channel_.IsOpen(); });
}

void Command::OnTimer() {
    // The receive thread saw the device hang up: say so now, not at the next request.
    const bool lineUp = channel_.IsOpen();
    if (lineWasUp_ && !lineUp && notifier_.IsOnline()) notifier_.SetOffline();
    lineWasUp_ = lineUp;
    for (int i = 0; i < kMaxLinesPerTick && PollLine(true); ++i) {
    }
}

void Command::ClearReceive() {
    rxPos_ = 0;
    lines_.clear();
}

bool Command::PollLine(bool log) {
    for (;;) {
        // One byte at a time: bytes after a completed line stay in the channel, so the next
        // request's ClearReceive does not throw them away. Looking first keeps this from
        // blocking (a Camera Link read would otherwise wait inside the library).
        char byte = 0;
        if (!channel_.WaitForData(0) || channel_.Read(&byte, 1, 0) != 1) return false;
        lastByteAt_ = Clock::now();
        if (byte == '\n') {
            overflowed_ = false;
            // The camera ends its lines with CR LF; the CR is cut here. A bare LF keeps the
            // last character of the line.
            int end = rxPos_;
            if (end > 0 && rxBuffer_[end - 1] == '\r') --end;
            // The line is a C string: a NUL byte ends its text.
            const void* nul = std::memchr(rxBuffer_, '\0', static_cast<size_t>(end));
            if (nul) end = static_cast<int>(static_cast<const char*>(nul) - rxBuffer_);
            std::string line(rxBuffer_, static_cast<size_t>(end));
            rxPos_ = 0;
            lines_.push_back(line);
            ++linesCompleted_;
            if (log) ReportLine(line);
            return true;
        }
        rxBuffer_[rxPos_++] = byte;
        if (rxPos_ >= kRxBufferSize) {
            // Reset before the message: a message box's loop may run the timer, which polls again.
            rxPos_ = 0;
            // One message per burst: a megabyte without a line feed is one fault, not a
            // thousand.
            if (overflowed_) return false;
            overflowed_ = true;
            sink_.Show(kOverflowText, kCaptionOverflow, MsgIcon::Warning);
            return false;
        }
    }
}

std::string Command::TakeLine() {
    if (lines_.empty()) return {};
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

void Command::ReportLine(const std::string& line) {
    if (TrafficLog* log = channel_.Log()) {
        log->AppendTerminalLine("Rx: " + line);
        log->AppendMessage(line);
    }
}

bool Command::WaitLine(int timeoutMs) {
    const auto start = Clock::now();
    const auto limit = milliseconds(std::max(timeoutMs, 0));
    const uint64_t before = linesCompleted_;
    if (waitTurn_) {
        const std::function<void()> turn = std::move(waitTurn_);
        waitTurn_ = nullptr;
        inWaitTurn_ = true;
        turn();
        inWaitTurn_ = false;
    }
    for (;;) {
        PollLine(true);
        if (linesCompleted_ > before && !lines_.empty()) return true;
        // A hung-up line answers nothing: waiting out the time-out per request is what held
        // the window for minutes after an unplug. At exit the reply no longer matters.
        if (CheckLineDown() || !channel_.IsOpen() || passes_.ExitRequested()) return false;
        const auto elapsed = Clock::now() - start;
        if (elapsed >= limit) return false;
        const auto remaining = std::chrono::ceil<milliseconds>(limit - elapsed);
        const auto waitStart = Clock::now();
        if (!channel_.WaitForData(static_cast<int>(remaining.count())) &&
            Clock::now() - waitStart < milliseconds(1)) {
            // A closed channel answers at once; sleep rather than spin until the deadline.
            std::this_thread::sleep_for(std::min(remaining, milliseconds(10)));
        }
    }
}

bool Command::CheckLineDown() {
    if (!unattended_ || channel_.IsOpen()) return false;
    // What arrived before the hang-up has been taken by the caller's last poll.
    lineDown_ = true;
    return true;
}

void Command::NoteFailure(std::string reason) {
    ++failures_;
    lastFailure_ = lineDown_ ? kLineDownText : std::move(reason);
    lastError_ = request_.empty() ? lastFailure_ : request_ + ": " + lastFailure_;
    if (unattended_) {
        guardPending_ = true;
        failedAt_ = Clock::now();
    }
}

void Command::NoteUnanswered(int timeoutMs) {
    NoteFailure(channel_.IsOpen() ? "no reply within " + std::to_string(timeoutMs) + " ms"
                                  : std::string(kLineDownText));
    passes_.NoteUnanswered(request_);
}

bool Command::BeginRequest() {
    if (inWaitTurn_) {
        lastFailure_ = "another request is waiting for its reply";
        return false;
    }
    if (passes_.HoldsRequests()) {
        lastFailure_ = "the pass was stopped";
        return false;
    }
    if (unattended_) {
        if (lineDown_ || CheckLineDown()) {
            lastFailure_ = kLineDownText;
            ++failures_;
            return false;
        }
        // What the camera sent since the last request: logged here, as the timer would.
        while (PollLine(true)) {
        }
        if (guardPending_) {
            guardPending_ = false;
            const auto start = Clock::now();
            const auto guard = milliseconds(kGuardMs);
            for (;;) {
                while (PollLine(true)) {
                }
                const auto now = Clock::now();
                const auto quietFor = now - std::max(failedAt_, lastByteAt_);
                if (quietFor >= guard || now - start >= milliseconds(kMaxGuardMs)) break;
                if (CheckLineDown()) break;
                const auto left = std::chrono::ceil<milliseconds>(guard - quietFor);
                channel_.WaitForData(static_cast<int>(std::max<int64_t>(left.count(), 1)));
            }
        }
        if (lineDown_) {
            ++failures_;
            return false;
        }
    }
    ClearReceive();
    lastFailure_.clear();
    return true;
}

bool Command::SendLine(const std::string& line) {
    request_ = line.substr(0, line.find_first_of("\r\n"));
    return channel_.SendLine(line);
}

bool Command::QueryReply(int commandId, int timeoutMs, CommandValue& value) {
    const std::string mnemonic = CommandTable::GetMnemonic(commandId);
    if (mnemonic.empty()) return false;
    timeoutMs = EffectiveTimeout(timeoutMs);

    if (!BeginRequest()) return false;
    SendLine(FormatQuery(commandId, true));
    if (!WaitLine(timeoutMs)) {
        NoteUnanswered(timeoutMs);
        notifier_.SetOffline();
        return false;
    }
    passes_.NoteAnswered();

    const std::string line = TakeLine();
    ReplyFields reply;
    const bool named = ParseReply(line, reply) && reply.mnemonic == mnemonic;
    // A number without a single digit ("FGA=" and control bytes) is no reading of the row; as
    // 0 it would be shown and saved as if the camera had said so.
    const bool number = named && (reply.valueType == kValueText || HoldsDigit(reply.value1));
    if (!named || !number) {
        const std::string query = FormatQuery(commandId, false);
        const std::string text = FullText(line) + " for " + query;
        // In words the line as it came, blanks and all: "ERR Unknown command" reads better.
        NoteFailure("answered " + line + (named ? " (no number)" : ""));
        sink_.Show(text, kCaptionMismatch, MsgIcon::Warning);
        return false;
    }
    value.valueType = reply.valueType;
    value.intValue = reply.intValue;
    value.realValue = reply.realValue;
    // Text as sent: a user ID "Line3,Cam7" must not come back as "LINE3".
    value.textValue = reply.valueType == kValueText ? ValueAsSent(line) : reply.textValue;
    notifier_.SetOnline();
    return true;
}

bool Command::QueryValue(int commandId, int timeoutMs, int32_t& value) {
    CommandValue reply;
    if (!QueryReply(commandId, timeoutMs, reply)) {
        value = 0;
        return false;
    }
    value = reply.intValue;
    return true;
}

bool Command::QueryStringValue(int commandId, int timeoutMs, std::string& value) {
    CommandValue reply;
    if (!QueryReply(commandId, timeoutMs, reply)) {
        value.clear();
        return false;
    }
    value = reply.textValue;
    return true;
}

bool Command::AskLine(const std::string& requestLine, int timeoutMs, bool reportOffline) {
    timeoutMs = EffectiveTimeout(timeoutMs);
    if (!BeginRequest()) return false;
    SendLine(requestLine);
    if (!WaitLine(timeoutMs)) {
        NoteUnanswered(timeoutMs);
        if (reportOffline) notifier_.SetOffline();
        return false;
    }
    passes_.NoteAnswered();
    return true;
}

bool Command::QueryText(const std::string& requestLine, int timeoutMs, bool reportOffline,
                        int32_t& value) {
    value = 0;
    if (!AskLine(requestLine, timeoutMs, reportOffline)) return false;
    // The first line after the request is the answer, whatever it names.
    ReplyFields reply;
    ParseReply(TakeLine(), reply);
    value = ReadAutoBase(reply.value1);
    notifier_.SetOnline();
    return true;
}

bool Command::QueryNumber(const std::string& requestLine, const std::string& mnemonic,
                          int timeoutMs, bool reportOffline, int32_t& value) {
    value = 0;
    if (!AskLine(requestLine, timeoutMs, reportOffline)) return false;
    const std::string line = TakeLine();
    ReplyFields reply;
    ParseReply(line, reply);
    int32_t number = 0;
    if (reply.mnemonic != mnemonic || reply.op != "=" || reply.paramCount != 1 ||
        !ReadWholeAutoBase(reply.value1, number)) {
        NoteFailure("answered " + line);
        return false;
    }
    value = number;
    notifier_.SetOnline();
    return true;
}

bool Command::WaitComplete(int timeoutMs) {
    timeoutMs = EffectiveTimeout(timeoutMs);
    if (busy_) busy_->Begin();
    const bool answered = WaitLine(timeoutMs);
    if (busy_) busy_->End();
    if (!answered) {
        NoteUnanswered(timeoutMs);
        notifier_.SetOffline();
        return false;
    }
    passes_.NoteAnswered();
    const std::string line = TakeLine();
    if (IsCompleteReply(line)) {
        notifier_.SetOnline();
        return true;
    }
    NoteFailure("refused: " + line);
    sink_.Show(line, kCaptionRefused, MsgIcon::Warning);
    notifier_.SetOnline();  // the camera did answer
    return false;
}

bool Command::SetCommandValue(int commandId, const CommandValue& value, int timeoutMs) {
    // An unassigned id has no mnemonic: "=value" would only confuse the camera.
    if (CommandTable::GetMnemonic(commandId).empty()) return false;
    if (!BeginRequest()) return false;
    if (!SendLine(FormatSet(commandId, value, true))) return false;
    return WaitComplete(timeoutMs);
}

bool Command::SetValue(int commandId, int32_t value, int timeoutMs) {
    CommandValue v;
    v.valueType = kValueInteger;
    v.intValue = value;
    return SetCommandValue(commandId, v, timeoutMs);
}

bool Command::SetText(int commandId, const std::string& text, int timeoutMs) {
    const std::string mnemonic = CommandTable::GetMnemonic(commandId);
    if (mnemonic.empty()) return false;
    // Whatever the caller checked: nothing that could end the line early or overrun it.
    if (const std::string problem = SentText::LineProblem(mnemonic, text); !problem.empty()) {
        lastFailure_ = "not sent: the text " + problem;
        return false;
    }
    if (!BeginRequest()) return false;
    if (!SendLine(FormatSetText(commandId, text, true))) return false;
    return WaitComplete(timeoutMs);
}

}  // namespace zz
