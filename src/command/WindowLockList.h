#pragma once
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

private:
    std::vector<LockableWindow*> windows_;
};

}  // namespace zz
