#pragma once
// While a transfer's progress window is up, the tool's other windows take no input: clicks, keys,
// the wheel and shortcuts aimed at them are dropped, and Escape there stops the transfer as the
// Cancel button does. The progress window, and any box opened over it, work as usual.
//
// Making the progress window modal would block the same input, but Qt then tells every widget of
// every other window that it is blocked and, at the end, unblocked, and the window manager's
// focus change deactivates and activates them all: a few milliseconds at both ends of every pass,
// over the main window's two thousand widgets.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace zz {

class ProgressInputGuard : public QObject {
public:
    // Watches the application's events until destroyed.
    ProgressInputGuard(QWidget* progressWindow, std::function<void()> onEscape);
    ~ProgressInputGuard() override;
    ProgressInputGuard(const ProgressInputGuard&) = delete;
    ProgressInputGuard& operator=(const ProgressInputGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Reaches(QObject* watched) const;

    QPointer<QWidget> progress_;
    std::function<void()> onEscape_;
};

}  // namespace zz
