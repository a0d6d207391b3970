#pragma once
#include <cstddef>
#include <vector>

namespace zz {

// A window that long transfers disable and enable as a group.
class LockableWindow {
public:
    virtual ~LockableWindow() = default;
    virtual bool WindowExists() const { return true; }
    virtual void EnableWindow(bool enable) = 0;
};

class WindowLockList {
public:
    void Register(LockableWindow& window);
    void Unregister(LockableWindow& window);
    void DisableAll();
    void EnableAll();
    size_t Count() const { return windows_.size(); }

private:
    void SetAllEnabled(bool enable);

    std::vector<LockableWindow*> windows_;
};

}  // namespace zz
