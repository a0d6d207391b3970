#include "binding/HeadlessSession.h"

#include "layouts/Inventory.h"

namespace zz {

HeadlessSession::HeadlessSession(Core& core_, PageHooks* hooks_)
    : core(core_),
      model(PageInventory()),
      progress(progressPort),
      hooks(hooks_ != nullptr ? *hooks_ : noHooks_),
      dispatcher(core_, model, state, hooks),
      reloader(Pass()) {
    core.windowLocks.Register(mainWindow);
    // The main window's construction commits the table, so every row starts unchanged.
    core.table.CommitAll();
    // As the main window's initialisation does before it connects.
    reloader.ApplySpinRanges();
}

HeadlessSession::~HeadlessSession() { core.windowLocks.Unregister(mainWindow); }

PassContext HeadlessSession::Pass() {
    return {core, model, state, dispatcher, hooks, progress, mainWindow};
}

}  // namespace zz
