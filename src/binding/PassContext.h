#pragma once
// What a pass over the whole control table works with (the reload, a set-up file's save and
// load): the core, the control model and the main window's state, the dispatcher and the page
// logic joined to it, and the progress window shown over the main window.
#include "binding/ControlDispatcher.h"
#include "binding/ControlModel.h"
#include "binding/Core.h"
#include "binding/MainWindowState.h"
#include "binding/PageHooks.h"
#include "dialogs/CProgressBarDialog.h"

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

}  // namespace zz
