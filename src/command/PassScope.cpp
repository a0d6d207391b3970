/*
 * RAII bracket: the constructor calls Begin, and the destructor calls End. Whether this pass is
 * the outermost is decided before End lowers the depth, and only then is a non-empty message
 * shown.
 */
#include "command/PassScope.h"

#include <utility>

namespace zz {

PassScope::PassScope(PassStop& stop, MessageSink& sink, std::string tail)
    : stop_(stop), sink_(sink), tail_(std::move(tail)) {
    stop_.Begin();
}

PassScope::~PassScope() {
    const bool outermost = stop_.InPass() && !stop_.InNestedPass();
    stop_.End();
    if (!outermost) return;
    const std::string text = stop_.Message(tail_);
    if (!text.empty()) sink_.Show(text, PassStop::kCaption, MsgIcon::Warning);
}

}  // namespace zz
