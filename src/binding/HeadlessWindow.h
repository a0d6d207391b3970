#pragma once
// A top-level window without a screen: the owner of the progress window and a member of the
// window lock list in windowless runs. Records its enabled state and activations.
#include "command/WindowLockList.h"
#include "platform/ProgressWindowPort.h"

namespace zz {

class HeadlessWindow : public ProgressOwner, public LockableWindow {
public:
    bool IsEnabled() const override { return enabled; }
    void Enable(bool enable) override { enabled = enable; }
    void Activate() override { ++activations; }
    ProgressOwner* ParentIfChild() override { return nullptr; }
    void EnableWindow(bool enable) override { enabled = enable; }

    bool enabled = true;
    int activations = 0;
};

}  // namespace zz
