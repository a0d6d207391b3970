#pragma once
// The progress window of long transfers on Qt: a small frameless window without a caption or a
// close box, with the message text, a 0..100 bar and a Cancel button, centred over the window it
// belongs to. It is owned by that window, so it stays above it only, and boxes opened meanwhile
// go above it. While it is open no other window of the tool takes input (ProgressInputGuard),
// which is what disabling its owner means here (greying every widget only costs repaints).
// The window of the next transfer is made, hidden, while the tool is idle after the last one.
#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/ProgressWindowPort.h"

class QLabel;
class QProgressBar;
class QTimer;
class QWidget;

namespace zz {

class ProgressInputGuard;

class ProgressWindow : public ProgressWindowPort {
public:
    static constexpr const char* kObjectName = "progressWindow";

    ProgressWindow();
    ~ProgressWindow() override;
    void Create(ProgressOwner& over) override;
    void Destroy() override;
    bool IsVisible() const override;
    void SetText(const std::string& text) override;
    void SetPosition(int percent) override;

    static constexpr const char* kCancelObjectName = "progressCancel";
    // Told when the user presses Cancel (or Escape in the window).
    void SetCancelCallback(std::function<void()> callback) { onCancel_ = std::move(callback); }

    // Told when the window goes by other means (its parent closed), so the owner is restored.
    void SetDestroyedCallback(std::function<void()> callback) {
        onDestroyed_ = std::move(callback);
    }

    QWidget* Window() const { return shown_.frame.data(); }
    QString Text() const;
    // What the bar shows; a step reported within a frame of the last shows a moment later.
    int Position() const;

private:
    static constexpr int kFrameMs = 33;  // at most 30 steps a second

    // A window with its parts, before it is shown.
    struct Parts {
        QPointer<QWidget> frame;
        QLabel* text = nullptr;
        QProgressBar* bar = nullptr;
        QTimer* stepTimer = nullptr;
    };
    Parts Build(QWidget* top);
    void ShowPending();

    void Cancel() const;

    std::unique_ptr<QObject> context_;           // ends the next window's making with this object
    std::unique_ptr<ProgressInputGuard> guard_;  // while the window is shown
    Parts spare_;                                // the next transfer's window, hidden
    Parts shown_;                                // the transfer's window, while it exists
    QElapsedTimer lastStep_;
    int pending_ = 0;
    bool destroying_ = false;
    std::function<void()> onDestroyed_;
    std::function<void()> onCancel_;
};

}  // namespace zz
