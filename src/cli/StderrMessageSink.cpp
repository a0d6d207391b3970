#include "cli/StderrMessageSink.h"

namespace zz::cli {

MsgAnswer StderrMessageSink::Show(const std::string& text, const std::string& caption, MsgIcon icon,
                                  MsgButtons buttons) {
    ++count_;
    if (icon == MsgIcon::Warning) ++warnings_;
    out_ << (caption.empty() ? kDefaultCaption : caption.c_str()) << ": " << text;
    if (buttons == MsgButtons::YesNo) {
        out_ << " [" << (questionAnswer_ == MsgAnswer::Yes ? "Yes" : "No") << "]";
    }
    out_ << '\n';
    out_.flush();
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    return questionAnswer_;
}

}  // namespace zz::cli
