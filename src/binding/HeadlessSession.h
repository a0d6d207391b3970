#pragma once
// Everything the parameter binding needs besides the Core, for a run without windows: the control
// model built from the page inventory, the main window's state, the dispatcher and the reloader
// with a progress window that draws nothing. The CLI and the tests build one per Core.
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

class HeadlessSession {
public:
    // hooks: the feature logic to join; null runs the generic path alone.
    explicit HeadlessSession(Core& core, PageHooks* hooks = nullptr);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Every member below the dispatcher is in place once the session is built.
    PassContext Pass();

    Core& core;
    ControlModel model;
    MainWindowState state;
    HeadlessWindow mainWindow;
    HeadlessProgressPort progressPort;
    CProgressBarDialog progress;

private:
    PageHooks noHooks_;

public:
    PageHooks& hooks;
    ControlDispatcher dispatcher;
    SettingsReloader reloader;
};

}  // namespace zz
