#pragma once
// A fresh world per test for the page logic: the simulated camera on a pseudo-terminal, a Core
// whose COM1 is that terminal, and a PageSession (control model, dispatcher, reloader and every
// page unit), reloaded as the desktop tool does at start. Tests act as a user would (Type,
// Choose, Click, Spin) through the same front door as the window, so an action on a control a
// user cannot reach fails the test; they check the camera's transcript (Sent) and the controls.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/Core.h"
#include "binding/UserActions.h"
#include "pages/PageSession.h"
#include "platform/EventPump.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"
#include "support/TempDir.h"

namespace zz::test {

using Lines = std::vector<std::string>;

class PagesFixture : public ::testing::Test {
protected:
    ~PagesFixture() override { Stop(); }

    void Stop() {
        actions.reset();
        pages.reset();
        core.reset();
        port.reset();
        dir.reset();
    }

    // Starts camera model `model` (0..3), connects as COM1, identifies it and, unless told
    // otherwise, reloads everything into the pages. setUp lines go to the camera before that.
    // In factory control mode (factoryMode set before) the factory page is shown and read.
    void Start(int model = 0, const Lines& setUp = {}, bool reload = true) {
        Stop();
        port = std::make_unique<sim::SimulatedPort>(model);
        ASSERT_TRUE(port->IsReady()) << port->LastError();
        for (const std::string& line : setUp) CameraSet(line);
        dir.emplace("zz-pages");
        core = std::make_unique<Core>(dir->File("settings.conf"), sink, pump);
        ASSERT_TRUE(core->settings.SetComDevice("COM1", port->DevicePath()));
        ASSERT_TRUE(core->channel.Open(kModeCom, 9600, 0));
        ASSERT_TRUE(core->identity.IdentifyModel());
        core->factoryMode.Set(factoryMode ? 1 : 0);
        pages = std::make_unique<PageSession>(*core);
        actions = std::make_unique<UserActions>(Model(), Dispatcher(), core->factoryMode);
        Session().progress.SetHoldFunction(nullptr);
        Session().state.connected = true;
        if (reload) Session().reloader.ReloadAll();
        ClearSent();
        sink.Clear();
    }

    BindingSession& Session() { return pages->session; }
    PageContext& Context() { return pages->context; }
    PageLogic& Logic() { return pages->logic; }
    ControlModel& Model() { return Session().model; }
    ControlTable& Table() { return core->table; }
    ControlDispatcher& Dispatcher() { return Session().dispatcher; }
    SettingsReloader& Reloader() { return Session().reloader; }

    // What the camera received since the last ClearSent, without line ends.
    Lines Sent() const { return port->Camera().ReceivedLines(); }
    void ClearSent() { port->Camera().ClearTranscript(); }
    bool WasSent(const std::string& line) const {
        for (const std::string& each : Sent()) {
            if (each == line) return true;
        }
        return false;
    }
    // Sets a camera value directly, without going through the tool.
    void CameraSet(const std::string& line) { port->Camera().Evaluate(line); }

    const ControlState& Control(int id) {
        const ControlState* state = Model().Find(id);
        EXPECT_NE(state, nullptr) << "no control " << id;
        static const ControlState none;
        return state != nullptr ? *state : none;
    }
    std::string Selected(int listId) { return Context().SelectedText(listId); }
    std::vector<std::string> Entries(int listId) {
        std::vector<std::string> texts;
        for (const ListEntry& entry : Control(listId).entries) texts.push_back(entry.text);
        return texts;
    }

    // The simulated camera stops answering requests of this mnemonic.
    void Silence(const std::string& mnemonic) {
        sim::Fault silence;
        silence.kind = sim::FaultKind::kSilence;
        silence.mnemonic = mnemonic;
        port->Camera().SetFault(silence);
    }

    // ---- The user's actions, through the window's front door --------------------------------
    void Type(int id, const std::string& text) {
        Act([&](auto& a, auto& e) { return a.Type(id, text, e); });
    }
    // Typed, not committed: the field keeps the focus until the next action elsewhere.
    void Edit(int id, const std::string& text) {
        Act([&](auto& a, auto& e) { return a.Edit(id, text, e); });
    }
    void Choose(int id, const std::string& entry) {
        Act([&](auto& a, auto& e) { return a.Choose(id, entry, e); });
    }
    void Click(int id) {
        Act([&](auto& a, auto& e) { return a.Click(id, e); });
    }
    void Spin(int id, int steps) {
        Act([&](auto& a, auto& e) { return a.Spin(id, steps, e); });
    }

    // Why the front door refuses a user's action on the control now; "" when it takes it.
    std::string WhyUnreachable(int id) const { return actions->WhyUnreachable(id); }

    bool factoryMode = false;  // set before Start
    RecordingMessageSink sink;
    NullEventPump pump;
    std::optional<TempDir> dir;  // a fresh one per Start
    std::unique_ptr<sim::SimulatedPort> port;
    std::unique_ptr<Core> core;
    std::unique_ptr<PageSession> pages;
    std::unique_ptr<UserActions> actions;

private:
    template <class F>
    void Act(F action) {
        std::string error;
        EXPECT_TRUE(action(*actions, error)) << error;
    }
};

}  // namespace zz::test
