#pragma once
// Everything the parameter binding needs besides the Core: the control model built from the page
// inventory, the main window's state, the dispatcher and the reloader, and the progress window
// over the main window. The desktop tool passes its own main window and progress window; the CLI
// and the tests run over the stand-ins, a progress window that draws nothing and a main window
// without a screen. One per Core.
#include "binding/ControlDispatcher.h"
#include "binding/ControlModel.h"
#include "binding/Core.h"
#include "binding/HeadlessWindow.h"
#include "binding/MainWindowState.h"
#include "binding/PageHooks.h"
#include "binding/PassContext.h"
#include "binding/SettingsReloader.h"
#include "platform/CProgressBarDialog.h"
#include "platform/HeadlessProgressPort.h"

namespace zz {

// The windows a session works over; a null member takes the session's stand-in.
struct SessionWindows {
    ProgressWindowPort* progressWindow = nullptr;
    // Owns the progress window and comes to the front after a reload. The stand-in also joins
    // the window lock list; a desktop window registers itself when it starts.
    ProgressOwner* mainWindow = nullptr;
};

class BindingSession {
public:
    // hooks: the feature logic to join; null runs the generic path alone.
    explicit BindingSession(Core& core, PageHooks* hooks = nullptr, SessionWindows windows = {});
    ~BindingSession();
    BindingSession(const BindingSession&) = delete;
    BindingSession& operator=(const BindingSession&) = delete;

    // Every member below the dispatcher is in place once the session is built.
    PassContext Pass();

    Core& core;
    ControlModel model;
    MainWindowState state;
    // The stand-ins (unused when the session was given windows).
    HeadlessWindow mainWindow;
    HeadlessProgressPort progressPort;

private:
    ProgressOwner& owner_;
    bool ownsWindows_;
    PageHooks noHooks_;

public:
    CProgressBarDialog progress;
    PageHooks& hooks;
    ControlDispatcher dispatcher;
    SettingsReloader reloader;
};

}  // namespace zz
