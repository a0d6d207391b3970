#pragma once
// Every control of the tool is live: a wheel notch that changes a drop-down, spinner or slider
// writes to the camera. The guard lets the wheel change such a control only while it has the
// focus; over an unfocused one the wheel scrolls the page around it instead.
#include <QObject>

class QWidget;

namespace zz {

class WheelFocusGuard : public QObject {
    Q_OBJECT
public:
    explicit WheelFocusGuard(QObject* parent = nullptr) : QObject(parent) {}

    // The control the wheel would change over the widget (the widget or the control it is part
    // of), or nullptr.
    static QWidget* GuardedControl(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zz
