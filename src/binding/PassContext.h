#pragma once
// What a pass over the whole control table works with (the reload, a set-up file's save and
// load): the core, the control model and the main window's state, the dispatcher and the page
// logic joined to it, and the progress window shown over the main window.
#include "binding/ControlDispatcher.h"
#include "binding/ControlModel.h"
#include "binding/Core.h"
#include "binding/MainWindowState.h"
#include "binding/PageHooks.h"
#include "platform/CProgressBarDialog.h"

namespace zz {

struct PassContext {
    Core& core;
    ControlModel& model;
    MainWindowState& state;
    ControlDispatcher& dispatcher;
    PageHooks& hooks;
    CProgressBarDialog& progress;
    ProgressOwner& mainWindow;  // owns the progress window; comes to the front after a reload
};

// A pass context's parts under the names the pass classes use; they derive from it.
class PassParts {
protected:
    explicit PassParts(const PassContext& pass)
        : core_(pass.core),
          model_(pass.model),
          state_(pass.state),
          dispatcher_(pass.dispatcher),
          hooks_(pass.hooks),
          progress_(pass.progress),
          mainWindow_(pass.mainWindow) {}

    Core& core_;
    ControlModel& model_;
    MainWindowState& state_;
    ControlDispatcher& dispatcher_;
    PageHooks& hooks_;
    CProgressBarDialog& progress_;
    ProgressOwner& mainWindow_;
};

}  // namespace zz
