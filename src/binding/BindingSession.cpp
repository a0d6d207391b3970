#include "binding/BindingSession.h"

#include "layouts/Inventory.h"

namespace zz {

BindingSession::BindingSession(Core& core_, PageHooks* hooks_, SessionWindows windows)
    : core(core_),
      model(PageInventory()),
      owner_(windows.mainWindow != nullptr ? *windows.mainWindow : mainWindow),
      ownsWindows_(windows.mainWindow == nullptr),
      progress(windows.progressWindow != nullptr ? *windows.progressWindow : progressPort),
      hooks(hooks_ != nullptr ? *hooks_ : noHooks_),
      dispatcher(core_, model, state, hooks),
      reloader(Pass()) {
    if (ownsWindows_) core.windowLocks.Register(mainWindow);
    // The main window's construction commits the table, so every row starts unchanged.
    core.table.CommitAll();
    // As the main window's initialisation does before it connects.
    reloader.ApplySpinRanges();
}

BindingSession::~BindingSession() {
    if (ownsWindows_) core.windowLocks.Unregister(mainWindow);
}

PassContext BindingSession::Pass() {
    return {core, model, state, dispatcher, hooks, progress, owner_};
}

}  // namespace zz
