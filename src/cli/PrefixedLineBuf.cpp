/*
 * Collects each character written to the stream in pending_ and hands every finished line to the
 * line function. When a status function is set, a carriage return makes the following text a
 * redraw: sync sends it to the status function, and a later newline or Finish strips it so only
 * text written after it becomes a line.
 */
#include "cli/PrefixedLineBuf.h"

namespace zz::cli {

// A drawn status is blanked through the status function, and its text is dropped from pending_.
// Whatever was written after it, or an unfinished plain line, is handed over as a final line.
void PrefixedLineBuf::Finish() {
    if (redraw_) {
        if (status_) status_("");
        pending_.erase(0, statusEnd_);
    }
    if (!pending_.empty()) line_(pending_);
    pending_.clear();
    redraw_ = false;
    statusEnd_ = 0;
}

// End-of-file is accepted without storing anything. Every other character goes through Put.
PrefixedLineBuf::int_type PrefixedLineBuf::overflow(int_type ch) {
    if (!traits_type::eq_int_type(ch, traits_type::eof())) Put(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
}

std::streamsize PrefixedLineBuf::xsputn(const char* text, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i) Put(text[i]);
    return count;
}

// Each flush during a redraw sends the whole pending text, for example "load 3/10", to the status
// function and records its length, 9, so Put can cut exactly that much off later.
int PrefixedLineBuf::sync() {
    if (redraw_ && status_) {
        status_(pending_);
        statusEnd_ = pending_.size();
    }
    return 0;
}

void PrefixedLineBuf::Put(char c) {
    if (c == '\n') {
        // A message after a drawn status line: only the message becomes a line.
        if (redraw_) pending_.erase(0, statusEnd_);
        line_(pending_);
        pending_.clear();
        redraw_ = false;
        statusEnd_ = 0;
        return;
    }
    // Without a status function a carriage return is kept as an ordinary character of the line.
    if (c == '\r' && status_) {
        pending_.clear();
        redraw_ = true;
        statusEnd_ = 0;
        return;
    }
    pending_.push_back(c);
}

}  // namespace zz::cli
