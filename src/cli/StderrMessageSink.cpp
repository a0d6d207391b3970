/*
 * Prints each message box as one "caption: text" line, flushed at once, with an empty caption
 * replaced by kDefaultCaption. Every box counts in Count, warnings in WarningCount, and warnings
 * and errors in FailureCount. Ok boxes return Ok; any other button set returns the fixed answer,
 * which is shown in brackets for YesNo.
 */
#include "cli/StderrMessageSink.h"

#include "cli/TerminalText.h"

namespace zz::cli {

MsgAnswer StderrMessageSink::Show(const std::string& text, const std::string& caption, MsgIcon icon,
                                  MsgButtons buttons) {
    ++count_;
    if (icon == MsgIcon::Warning) ++warnings_;
    if (icon == MsgIcon::Warning || icon == MsgIcon::Error) ++failures_;
    const std::string shown = caption.empty() ? kDefaultCaption : caption;
    out_ << (escape_ ? EscapeForTerminal(shown) : shown) << ": "
         << (escape_ ? EscapeForTerminal(text, true) : text);
    if (buttons == MsgButtons::YesNo) {
        out_ << " [" << (questionAnswer_ == MsgAnswer::Yes ? "Yes" : "No") << "]";
    }
    out_ << '\n';
    out_.flush();
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    return questionAnswer_;
}

}  // namespace zz::cli
