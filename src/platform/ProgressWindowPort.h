#pragma once
// What the progress window asks of the desktop. The Qt layer implements both classes; tests use
// a recording double.
#include <string>

namespace zz {

// A window that can own the progress window: the one that is disabled while it is open.
class ProgressOwner {
public:
    virtual ~ProgressOwner() = default;
    virtual bool IsEnabled() const = 0;
    virtual void Enable(bool enable) = 0;
    // Make this the active window.
    virtual void Activate() = 0;
    // The parent window while this is a child window (a page inside a tab); null for a
    // top-level window (the main window, an editor window, a dialog).
    virtual ProgressOwner* ParentIfChild() = 0;
};

// The progress window itself (template 105: message text 1015, progress bar 1013, 0..100).
class ProgressWindowPort {
public:
    virtual ~ProgressWindowPort() = default;
    // Create and show the window over the given window.
    virtual void Create(ProgressOwner& over) = 0;
    virtual void Destroy() = 0;
    // Also false once the window has been destroyed from outside.
    virtual bool IsVisible() const = 0;
    // Both redraw at once: the caller blocks between steps.
    virtual void SetText(const std::string& text) = 0;
    virtual void SetPosition(int percent) = 0;
};

}  // namespace zz
