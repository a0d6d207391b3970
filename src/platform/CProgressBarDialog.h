#pragma once
// The single progress window of long transfers. Its window exists only during a transfer; while
// it does, its owner (the first non-child window above the given parent) is disabled, and
// however the window ends, the owner is enabled again.
#include <functional>
#include <string>

#include "platform/ProgressWindowPort.h"

namespace zz {

class CProgressBarDialog {
public:
    // How long Close keeps the full bar on screen, blocking the caller.
    static constexpr int kCloseHoldMs = 1000;
    using HoldFunction = std::function<void(int ms)>;

    explicit CProgressBarDialog(ProgressWindowPort& port);
    // An open window is destroyed (without the hold) and its owner enabled.
    ~CProgressBarDialog();
    CProgressBarDialog(const CProgressBarDialog&) = delete;
    CProgressBarDialog& operator=(const CProgressBarDialog&) = delete;

    void Open(ProgressOwner& parent, const std::string& text);
    void SetText(const std::string& text);
    // Only while the window is visible; percent is kept within 0..100.
    void SetPosition(int percent);
    // Only while the window is visible: 100 %, hold, activate the owner, destroy.
    void Close();

    // A stopped transfer: activate the owner and destroy the window at once (no full bar, no
    // hold: the transfer did not finish, and an exiting program must not wait).
    void Abort();

    // The Qt layer calls this when the window was destroyed by other means (its parent closed).
    void OnWindowDestroyed();
    // The Qt layer calls this before an owner window goes, so it is not touched afterwards.
    void OwnerGone(ProgressOwner& owner);

    bool IsOpen() const { return windowExists_; }
    ProgressOwner* Owner() const { return owner_; }
    // Tests replace the blocking sleep; the default really sleeps.
    void SetHoldFunction(HoldFunction hold) { hold_ = std::move(hold); }

    static ProgressOwner& FindOwner(ProgressOwner& parent);

private:
    void DestroyWindow();

    ProgressWindowPort& port_;
    HoldFunction hold_;
    ProgressOwner* owner_ = nullptr;
    bool windowExists_ = false;
};

}  // namespace zz
