#pragma once
// A fresh world per test: the simulated camera on a pseudo-terminal, a Core with its own settings
// file whose COM1 is that terminal, and a binding session (model, dispatcher, reloader) whose
// page logic records where it is called instead of running the pages' rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/BindingSession.h"
#include "binding/Core.h"
#include "pages/PageContext.h"
#include "pages/ReadSequence.h"
#include "platform/EventPump.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"
#include "support/TempDir.h"

namespace zz::test {

// Logs every hook call as text, so tests can check where the feature logic joins. A full read
// runs the pages' own sequence of steps around it, with these recording the named page rules.
class RecordingHooks : public PageHooks, public ReadSteps {
public:
    // Where the sequence runs its generic pieces; without it a full read calls no page step.
    PageContext* pages = nullptr;

    std::vector<std::string> calls;
    // Values the region checks saw; their answers.
    std::vector<int> roiValues;
    bool roiAnswer = true;

    void ReplaceListChange(int id) override { Log("replace", id); }
    void BeforeListChange(int id) override { Log("before", id); }
    void AfterListChange(int id) override { Log("after", id); }
    void AfterCheckClick(int id) override { Log("check", id); }
    void ButtonAction(int id) override { Log("button", id); }
    bool RoiFitCheck(int id, int value) override {
        Log("roi", id);
        roiValues.push_back(value);
        return roiAnswer;
    }
    bool SequencerEntryFitCheck(int id, int /*value*/) override {
        Log("seqfit", id);
        return true;
    }
    void LoadSequencerEntry(int index) override { Log("loadseq", index); }
    void ReadRoiBack() override { Log("roiback"); }
    void UpdateExposureLimits() override { Log("exposurelimits"); }
    void BeforeFullRead(ReadKind kind) override {
        if (pages) ReadSequence(*pages, *this).Before(kind);
    }
    void AfterFullRead(ReadKind kind) override {
        if (pages) ReadSequence(*pages, *this).After(kind);
    }
    void SetUpListItemData() override { Log("itemdata"); }

    // ReadSteps (LoadSequencerEntry and UpdateExposureLimits above serve both).
    void ApplyModelLayout() override { Log("layout"); }
    void ApplyIndividualGainRule() override { Log("igain"); }
    void ApplyEnableRules() override { Log("enable"); }
    void ApplyLutModeRule() override { Log("lutmode"); }
    void ApplyBaudRateLimit() override { Log("baudlimit"); }
    void RereadVideoProcessing() override { Log("vpb"); }
    void ApplyLocksAfterReload() override {}  // the reload's last step; not among the logged

    void Log(const std::string& what, int id) { Log(what + " " + std::to_string(id)); }
    void Log(const std::string& call) {
        calls.push_back(call);
        if (onCall) onCall(call);
    }
    std::function<void(const std::string&)> onCall;
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// Counts the "dispatch pending messages" calls of long passes; onDispatch runs inside each.
class CountingEventPump : public EventPump {
public:
    void DispatchPending() override {
        ++count;
        if (onDispatch) onDispatch();
    }
    int count = 0;
    std::function<void()> onDispatch;
};

class BindingFixture : public ::testing::Test {
protected:
    ~BindingFixture() override {
        session.reset();
        pages.reset();
        core.reset();
        port.reset();
        dir.reset();
    }

    // Starts camera model `model`, opens it as COM1 and, unless told otherwise, identifies it.
    void Start(int model = 0, bool identify = true) {
        port = std::make_unique<sim::SimulatedPort>(model);
        ASSERT_TRUE(port->IsReady()) << port->LastError();
        dir.emplace("zz-binding");
        core = std::make_unique<Core>(dir->File("settings.conf"), sink, pump);
        ASSERT_TRUE(core->settings.SetComDevice("COM1", port->DevicePath()));
        ASSERT_TRUE(core->channel.Open(kModeCom, 9600, 0));
        if (identify) {
            ASSERT_TRUE(core->identity.IdentifyModel());
        }
        session = std::make_unique<BindingSession>(*core, &hooks);
        pages = std::make_unique<PageContext>(*core);
        pages->Bind(session->model, session->state, session->dispatcher, session->reloader);
        hooks.pages = pages.get();
        // The one-second hold of the progress window is behaviour, but needless waiting here.
        session->progress.SetHoldFunction([this](int ms) { holds.push_back(ms); });
        port->Camera().ClearTranscript();
    }

    std::vector<std::string> Sent() const { return port->Camera().ReceivedLines(); }
    void ClearSent() { port->Camera().ClearTranscript(); }
    // Sets a camera value directly, without going through the tool.
    void CameraSet(const std::string& line) { port->Camera().Evaluate(line); }

    ControlModel& Model() { return session->model; }
    ControlDispatcher& Dispatcher() { return session->dispatcher; }
    SettingsReloader& Reloader() { return session->reloader; }
    ControlTable& Table() { return core->table; }
    ControlState& Control(int id) {
        ControlState* state = session->model.Find(id);
        EXPECT_NE(state, nullptr) << "no control " << id;
        static ControlState none;
        return state != nullptr ? *state : none;
    }
    // The user types text into an edit field and leaves it.
    bool Type(int id, const std::string& text) {
        Model().SetText(id, text);
        return Dispatcher().OnEditCommit(id);
    }
    // The user picks entry index of a list.
    void Pick(int id, int index) {
        Model().SetSelection(id, index);
        Dispatcher().OnListChange(id);
    }

    RecordingMessageSink sink;
    CountingEventPump pump;
    RecordingHooks hooks;
    std::vector<int> holds;
    std::optional<TempDir> dir;  // made by Start
    std::unique_ptr<sim::SimulatedPort> port;
    std::unique_ptr<Core> core;
    std::unique_ptr<BindingSession> session;
    std::unique_ptr<PageContext> pages;  // the recording hooks' context
};

}  // namespace zz::test
