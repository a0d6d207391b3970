#include "gui/WidgetProgressOwner.h"

namespace zz {

bool WidgetProgressOwner::IsEnabled() const { return widget_ && widget_->isEnabled(); }

void WidgetProgressOwner::Enable(bool enable) {
    if (widget_) widget_->setEnabled(enable);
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
