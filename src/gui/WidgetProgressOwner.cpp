#include "gui/WidgetProgressOwner.h"

namespace zz {

bool WidgetProgressOwner::IsEnabled() const {
    return widget_ && widget_->isEnabled() && !inputBlocked_;
}

// The progress window's input guard blocks the owner's input while it is open; greying the
// owner's widgets would repaint them all twice per transfer and disable the Cancel button with
// them. Enabling still enables an owner that something else had disabled.
void WidgetProgressOwner::Enable(bool enable) {
    inputBlocked_ = !enable;
    if (enable && widget_ && !widget_->isEnabled()) widget_->setEnabled(true);
}

void WidgetProgressOwner::Activate() {
    if (!widget_) return;
    widget_->raise();
    widget_->activateWindow();
}

ProgressOwner* WidgetProgressOwner::ParentIfChild() {
    if (!widget_ || widget_->isWindow() || !widget_->parentWidget()) return nullptr;
    if (!parent_ || parent_->Widget() != widget_->parentWidget())
        parent_ = std::make_unique<WidgetProgressOwner>(widget_->parentWidget());
    return parent_.get();
}

}  // namespace zz
