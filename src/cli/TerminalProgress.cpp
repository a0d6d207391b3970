/*
 * Redraws one progress line on the error stream in place by returning to the left edge with CR.
 * drawn_ keeps the width now on screen so that Clear, which the destructor calls, can blank
 * exactly that much. With shown false nothing is written.
 */
#include "cli/TerminalProgress.h"

#include "cli/TerminalText.h"

namespace zz::cli {

namespace {
// Keeps the line inside an 80-column terminal.
constexpr size_t kMaxItem = 40;
}  // namespace

TerminalProgress::TerminalProgress(std::ostream& err, bool shown, std::string verb)
    : err_(err), shown_(shown), verb_(std::move(verb)) {}

TerminalProgress::~TerminalProgress() { Clear(); }

void TerminalProgress::Update(int done, int total, const std::string& item) {
    if (!shown_) return;
    std::string text = verb_ + ": " + std::to_string(done) + " of " + std::to_string(total);
    if (!item.empty()) text += "  " + EscapeForTerminal(item.substr(0, kMaxItem));
    err_ << '\r' << text;
    // A shorter text would leave the end of the last one visible. For example, 20 characters after
    // 24 get four spaces, then CR and the text again, so the cursor ends right after the text.
    if (text.size() < drawn_) err_ << std::string(drawn_ - text.size(), ' ') << '\r' << text;
    err_.flush();
    drawn_ = text.size();
}

void TerminalProgress::Clear() {
    if (!shown_ || drawn_ == 0) return;
    err_ << '\r' << std::string(drawn_, ' ') << '\r';
    err_.flush();
    drawn_ = 0;
}

}  // namespace zz::cli
