#pragma once
// A Qt widget as a window that can own the progress window. A widget inside another window
// (a tab page) is a child window: its owner is found further up.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/ProgressWindowPort.h"

namespace zz {

class WidgetProgressOwner : public ProgressOwner {
public:
    explicit WidgetProgressOwner(QWidget* widget) : widget_(widget) {}
    bool IsEnabled() const override;
    void Enable(bool enable) override;
    void Activate() override;
    ProgressOwner* ParentIfChild() override;
    QWidget* Widget() const { return widget_.data(); }

private:
    QPointer<QWidget> widget_;
    std::unique_ptr<WidgetProgressOwner> parent_;
    bool inputBlocked_ = false;
};

}  // namespace zz
