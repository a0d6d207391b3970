#include "platform/CProgressBarDialog.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zz {

CProgressBarDialog::CProgressBarDialog(ProgressWindowPort& port)
    : port_(port),
      hold_([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

CProgressBarDialog::~CProgressBarDialog() { DestroyWindow(); }

ProgressOwner& CProgressBarDialog::FindOwner(ProgressOwner& parent) {
    ProgressOwner* window = &parent;
    // The bound only guards against a parent chain that loops.
    for (int depth = 0; depth < 256; ++depth) {
        ProgressOwner* up = window->ParentIfChild();
        if (!up) break;
        window = up;
    }
    return *window;
}

void CProgressBarDialog::Open(ProgressOwner& parent, const std::string& text) {
    // A window left from an earlier transfer goes first, so the owner is restored exactly once.
    DestroyWindow();
    owner_ = &FindOwner(parent);
    if (owner_->IsEnabled()) owner_->Enable(false);
    port_.Create(parent);
    windowExists_ = true;
    port_.SetText(text);
}

void CProgressBarDialog::SetText(const std::string& text) {
    if (windowExists_) port_.SetText(text);
}

void CProgressBarDialog::SetPosition(int percent) {
    if (windowExists_ && port_.IsVisible()) port_.SetPosition(std::clamp(percent, 0, 100));
}

void CProgressBarDialog::Close() {
    if (!windowExists_) return;
    if (!port_.IsVisible()) {
        // Hidden or destroyed behind our back: nothing to show, but the owner must not stay
        // disabled.
        DestroyWindow();
        return;
    }
    port_.SetPosition(100);
    if (hold_) hold_(kCloseHoldMs);
    if (owner_) owner_->Activate();
    DestroyWindow();
}

void CProgressBarDialog::Abort() {
    if (!windowExists_) return;
    if (owner_) owner_->Activate();
    DestroyWindow();
}

void CProgressBarDialog::OnWindowDestroyed() {
    if (!windowExists_) return;
    windowExists_ = false;
    if (owner_) owner_->Enable(true);
    owner_ = nullptr;
}

void CProgressBarDialog::OwnerGone(ProgressOwner& owner) {
    if (owner_ == &owner) owner_ = nullptr;
}

void CProgressBarDialog::DestroyWindow() {
    if (!windowExists_) return;
    port_.Destroy();
    // The port may have reported the destruction already; enabling happens once either way.
    OnWindowDestroyed();
}

}  // namespace zz
