#pragma once
// Ends a long pass early (reload, set-up file load/save, LUT transfer, flash-area writes): a
// Cancel on the progress window, the program's exit, a hang-up of the line, or a run of requests
// without an answer. Passes ask ShouldStop between requests. Once a pass has stopped, the engine
// sends nothing more until the outermost pass ends, so the steps after the loop (refresh, enable
// rules) run at once on what was read instead of waiting out a time-out per request.
#include <functional>
#include <string>

namespace zz {

class PassStop {
public:
    enum class Reason { kNone, kCancelled, kExit, kHungUp, kSilent };
    static constexpr int kDefaultUnansweredLimit = 3;
    static constexpr const char* kCaption = "Communication Error";

    // Whether the line to the camera is still up (the engine's channel).
    void SetLineCheck(std::function<bool()> lineUp) { lineUp_ = std::move(lineUp); }
    // Requests in a row without an answer that stop a pass; 0 or less never stops.
    void SetUnansweredLimit(int limit) { limit_ = limit; }
    int UnansweredLimit() const { return limit_; }

    // The engine's report after each request.
    void NoteAnswered() { unansweredInRow_ = 0; }
    void NoteUnanswered(const std::string& request);
    int UnansweredInRow() const { return unansweredInRow_; }

    // Passes nest (a reload runs the read-all pass); the outermost one's end releases the engine.
    void Begin();
    void End();
    bool InPass() const { return depth_ > 0; }
    bool InNestedPass() const { return depth_ > 1; }

    // From the progress window's Cancel: ends the running pass at its next check.
    void RequestCancel();
    // From the window's close: ends the running pass and every later one.
    void RequestExit();
    bool ExitRequested() const { return exit_; }

    // Between two requests: true when the pass must end (and from then on nothing is sent).
    bool ShouldStop();
    bool Stopped() const { return reason_ != Reason::kNone; }
    // Requests are held back: the running pass has stopped, or the program is exiting.
    bool HoldsRequests() const { return (depth_ > 0 && Stopped()) || exit_; }
    // Why the running (or the last) pass stopped; kept until the next outermost Begin.
    Reason Why() const { return reason_; }

    // The one message a stopped pass shows (empty for a Cancel or an exit, which the user chose):
    // the reason, naming the last request, and what the pass leaves behind (tail).
    std::string Message(const std::string& tail) const;
    const std::string& LastRequest() const { return lastRequest_; }

private:
    std::function<bool()> lineUp_;
    int limit_ = kDefaultUnansweredLimit;
    int unansweredInRow_ = 0;
    int depth_ = 0;
    bool cancel_ = false;
    bool exit_ = false;
    Reason reason_ = Reason::kNone;
    std::string lastRequest_;
};

}  // namespace zz
