/*
 * Tracks nested long passes with a depth counter. Each ShouldStop call checks exit, cancel, a
 * hung-up line and the unanswered count, in that order. The first reason found sticks until the
 * next outermost Begin. Message turns only the silent and hung-up reasons into text.
 */
#include "command/PassStop.h"

namespace zz {

void PassStop::NoteUnanswered(const std::string& request) {
    ++unansweredInRow_;
    lastRequest_ = request;
}

void PassStop::Begin() {
    // Nested Begins only deepen the count. The exit flag is never reset here.
    if (depth_++ == 0) {
        // A Cancel pressed after the last pass ended must not end this one.
        cancel_ = false;
        reason_ = Reason::kNone;
        unansweredInRow_ = 0;
    }
}

void PassStop::End() {
    if (depth_ > 0) --depth_;
}

void PassStop::RequestCancel() {
    // A Cancel outside any pass is dropped, whereas RequestExit is recorded at any time.
    if (depth_ > 0) cancel_ = true;
}

void PassStop::RequestExit() { exit_ = true; }

bool PassStop::ShouldStop() {
    if (depth_ == 0) return false;
    if (reason_ != Reason::kNone) return true;
    if (exit_) {
        reason_ = Reason::kExit;
    } else if (cancel_) {
        reason_ = Reason::kCancelled;
    } else if (lineUp_ && !lineUp_()) {
        reason_ = Reason::kHungUp;
    } else if (limit_ > 0 && unansweredInRow_ >= limit_) {
        reason_ = Reason::kSilent;
    }
    return reason_ != Reason::kNone;
}

std::string PassStop::Message(const std::string& tail) const {
    const std::string last = lastRequest_.empty() ? std::string() : " \"" + lastRequest_ + "\"";
    std::string text;
    switch (reason_) {
        case Reason::kSilent:
            text = "The camera stopped answering: " + std::to_string(unansweredInRow_) +
                   " requests in a row went unanswered, the last one" + last + ".";
            break;
        case Reason::kHungUp:
            text = "The camera stopped answering: the line to the camera hung up" +
                   (last.empty() ? std::string() : " after" + last) + ".";
            break;
        // Cancel, exit and no reason all give empty text, so PassScope shows nothing.
        default: return {};
    }
    return tail.empty() ? text : text + "\n" + tail;
}

}  // namespace zz
