#include "command/WindowLockList.h"

#include <algorithm>

namespace zz {

void WindowLockList::Register(LockableWindow& window) { windows_.push_back(&window); }

void WindowLockList::Unregister(LockableWindow& window) { std::erase(windows_, &window); }

void WindowLockList::DisableAll() { SetAllEnabled(false); }

void WindowLockList::EnableAll() { SetAllEnabled(true); }

void WindowLockList::SetAllEnabled(bool enable) {
    // Enabling a window can run its code, which may unregister windows: walk a snapshot and
    // touch only those still registered.
    const std::vector<LockableWindow*> snapshot = windows_;
    for (LockableWindow* window : snapshot) {
        if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) continue;
        if (window->WindowExists()) window->EnableWindow(enable);
    }
}

}  // namespace zz
