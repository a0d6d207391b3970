// Long passes can always be stopped: a Cancel, the program's exit, a hang-up, or a run of
// requests without an answer ends the pass with one message and pages that match what was read.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BindingFixture.h"
#include "command/CommandTable.h"
#include "command/PassScope.h"
#include "command/PassStop.h"
#include "setupfile/CameraSetupFile.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

using Lines = std::vector<std::string>;

TEST(PassStopRules, WhatEndsAPassAndForHowLong) {
    struct Case {
        const char* name;
        int limit;
        int unanswered;
        bool cancel;
        bool exit;
        bool lineUp;
        PassStop::Reason expected;
    };
    const Case cases[] = {
        {"nothing wrong", 3, 0, false, false, true, PassStop::Reason::kNone},
        {"two silent requests", 3, 2, false, false, true, PassStop::Reason::kNone},
        {"three silent requests", 3, 3, false, false, true, PassStop::Reason::kSilent},
        {"limit 0 never stops", 0, 50, false, false, true, PassStop::Reason::kNone},
        {"limit 1", 1, 1, false, false, true, PassStop::Reason::kSilent},
        {"cancel", 3, 0, true, false, true, PassStop::Reason::kCancelled},
        {"exit wins over cancel", 3, 0, true, true, true, PassStop::Reason::kExit},
        {"hung up", 3, 1, false, false, false, PassStop::Reason::kHungUp},
    };
    for (const Case& c : cases) {
        PassStop stop;
        bool lineUp = c.lineUp;
        stop.SetLineCheck([&] { return lineUp; });
        stop.SetUnansweredLimit(c.limit);
        stop.Begin();
        for (int i = 0; i < c.unanswered; ++i) stop.NoteUnanswered("GA?");
        if (c.cancel) stop.RequestCancel();
        if (c.exit) stop.RequestExit();
        EXPECT_EQ(stop.ShouldStop(), c.expected != PassStop::Reason::kNone) << c.name;
        EXPECT_EQ(stop.Why(), c.expected) << c.name;
        EXPECT_EQ(stop.HoldsRequests(), c.expected != PassStop::Reason::kNone) << c.name;
        stop.End();
        // After the pass only an exit keeps holding requests back.
        EXPECT_EQ(stop.HoldsRequests(), c.exit) << c.name;
    }
}

TEST(PassStopRules, AnAnswerBreaksTheRunAndACancelOutsideAPassIsForgotten) {
    PassStop stop;
    stop.RequestCancel();  // nothing running: must not end the next pass
    stop.Begin();
    stop.NoteUnanswered("GA?");
    stop.NoteUnanswered("PE?");
    stop.NoteAnswered();
    stop.NoteUnanswered("TI?");
    stop.NoteUnanswered("TA?");
    EXPECT_FALSE(stop.ShouldStop());
    // A nested pass does not reset the run, and its end does not release the outer one.
    stop.Begin();
    stop.NoteUnanswered("HB?");
    EXPECT_TRUE(stop.ShouldStop());
    stop.End();
    EXPECT_TRUE(stop.HoldsRequests());
    EXPECT_EQ(stop.Message("The pages show what was read before."),
              "The camera stopped answering: 3 requests in a row went unanswered, the last one "
              "\"HB?\".\nThe pages show what was read before.");
    stop.End();
    EXPECT_FALSE(stop.HoldsRequests());
    stop.Begin();
    EXPECT_FALSE(stop.ShouldStop()) << "a new pass starts afresh";
    stop.End();
}

TEST(PassStopRules, TheLimitIsASettingWithDefaultThree) {
    TempDir dir("zz-passstop");
    const struct {
        const char* stored;
        int expected;
    } cases[] = {{nullptr, 3}, {"5", 5}, {"0", 0}, {"-1", 3}, {"many", 3}, {"", 3}};
    for (const auto& c : cases) {
        const std::string file = dir.File(std::string("s") + (c.stored ? c.stored : "none"));
        {
            SettingsStore store(file);
            if (c.stored) store.WriteExtra(SettingsStore::kUnansweredBeforeStopName, c.stored);
        }
        RecordingMessageSink sink;
        NullEventPump pump;
        Core core(file, sink, pump);
        EXPECT_EQ(core.command.Passes().UnansweredLimit(), c.expected)
            << (c.stored ? c.stored : "(none)");
    }
}

class PassStopTest : public BindingFixture {
protected:
    // The camera goes silent once the pass has read `rows` rows. A row's event-loop turn runs
    // while its reply is on the way: that reply comes first, the silence after it.
    void SilenceAfterRows(int rows) {
        pump.onDispatch = [this, rows] {
            if (pump.count != rows) return;
            ASSERT_TRUE(core->channel.WaitForData(5000));
            port->Camera().SetFault(sim::Fault{});
        };
    }
    int Messages(const std::string& caption) const {
        int n = 0;
        for (const RecordedMessage& m : sink.messages) n += m.caption == caption ? 1 : 0;
        return n;
    }
};

TEST_F(PassStopTest, ThreeUnansweredRequestsStopTheReloadWithOneMessage) {
    Start(0);
    Reloader().SetQueryTimeoutMs(60);
    SilenceAfterRows(10);
    Reloader().ReloadAll();

    const Lines sent = Sent();
    // The model query, ten answered rows, three silent ones; nothing after the stop.
    ASSERT_EQ(sent.size(), 1u + 10u + 3u) << "the rest of the reload must not wait on the camera";
    ASSERT_EQ(sink.messages.size(), 1u);
    const RecordedMessage& m = sink.messages[0];
    EXPECT_EQ(m.caption, "Communication Error");
    EXPECT_EQ(m.text, "The camera stopped answering: 3 requests in a row went unanswered, the "
                      "last one \"" + sent.back() + "\".\nThe pages show what was read before.");
    // The pages follow what was read: every step after the pass ran, the window is usable.
    EXPECT_EQ(hooks.calls, (Lines{"layout", "igain", "enable", "lutmode", "baudlimit", "loadseq 1",
                                  "before 1368", "after 1368", "itemdata"}));
    EXPECT_TRUE(session->mainWindow.enabled);
    EXPECT_FALSE(session->progress.IsOpen());
    EXPECT_TRUE(holds.empty()) << "a stopped pass does not hold a full bar on screen";
    EXPECT_FALSE(core->command.Passes().HoldsRequests()) << "the next request goes out again";
}

TEST_F(PassStopTest, CancelStopsTheReloadBeforeTheNextRequestAndTheNextReloadReadsAll) {
    Start(0);
    pump.onDispatch = [this] {
        if (pump.count == 5) core->command.Passes().RequestCancel();
    };
    Reloader().ReloadAll();
    EXPECT_EQ(Sent().size(), 1u + 5u);
    EXPECT_TRUE(sink.messages.empty()) << "the user chose it: no message";
    EXPECT_TRUE(hooks.Called("enable"));

    ClearSent();
    pump.onDispatch = nullptr;
    Reloader().ReloadAll();
    EXPECT_EQ(Sent().size(), 1u + 226u + 4u + 2u + 2u + 2u) << "a cancel ends one pass only";
}

TEST_F(PassStopTest, EveryRowReadBeforeACancelIsShownTheLastOneToo) {
    Start(0);
    // A row's value is shown while the next reply is on the wire; the row read last before the
    // stop has no next one and must still be shown.
    std::vector<std::pair<int, int>> shown;  // row index, value
    Reloader().SetRowObserver([&](int row, bool answered, int value) {
        if (answered) shown.emplace_back(row, value);
    });
    pump.onDispatch = [this] {
        if (pump.count == 5) core->command.Passes().RequestCancel();
    };
    ClearSent();
    Reloader().ReadAllSettings();
    Reloader().SetRowObserver({});
    ASSERT_EQ(Sent().size(), 5u);
    ASSERT_EQ(shown.size(), 5u);
    for (const auto& [rowIndex, value] : shown) {
        const ControlBinding& row = core->table.Row(rowIndex);
        const auto held = port->Camera().Value(CommandTable::GetMnemonic(row.cmdId));
        ASSERT_TRUE(held.has_value()) << rowIndex;
        EXPECT_EQ(value, *held) << CommandTable::GetMnemonic(row.cmdId);
        EXPECT_EQ(core->table.GetDataValue(row.ctrlId), *held)
            << CommandTable::GetMnemonic(row.cmdId);
    }
}

TEST_F(PassStopTest, ExitStopsThePassAndEveryRequestAfterIt) {
    Start(0);
    pump.onDispatch = [this] {
        if (pump.count == 3) core->command.Passes().RequestExit();
    };
    Reloader().ReloadAll();
    // The third request went out; exiting, the tool did not wait for its answer, so the camera
    // may still be taking it in.
    for (int i = 0; i < 200 && Sent().size() < 1u + 3u; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Sent().size(), 1u + 3u);
    EXPECT_TRUE(sink.messages.empty());
    int32_t value = 0;
    EXPECT_FALSE(core->command.QueryValue(CommandTable::FindByMnemonic("GA"), 100, value));
    EXPECT_EQ(Sent().size(), 1u + 3u) << "an exiting program sends nothing more";
}

TEST_F(PassStopTest, AHangUpStopsThePassAtOnce) {
    Start(0);
    pump.onDispatch = [this] {
        if (pump.count == 4) port->Server().Stop();
    };
    const auto start = std::chrono::steady_clock::now();
    Reloader().ReloadAll();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text.rfind("The camera stopped answering: the line to the camera "
                                          "hung up", 0),
              0u)
        << sink.messages[0].text;
    EXPECT_TRUE(hooks.Called("itemdata"));
}

TEST_F(PassStopTest, ASilentCameraStopsASetUpFileLoad) {
    Start(0);
    CameraSetupFile file(*session);
    file.SetLinkFormatWaitMs(0);
    file.SetRequestTimeoutMs(60);
    port->Camera().SetFault(sim::Fault{});
    core->command.Passes().SetUnansweredLimit(3);
    const Lines lines = {"PE=100", "TI=2", "TA=1", "HB=1", "VB=1"};
    // Each set waits its full time-out; the file's lines are few.
    file.LoadLines(lines);
    EXPECT_EQ(Sent(), (Lines{"PE=100", "TI=2", "TA=1"}));
    ASSERT_EQ(Messages("Communication Error"), 1);
    EXPECT_NE(sink.messages.back().text.find("The lines after it were not sent."),
              std::string::npos);
    EXPECT_TRUE(hooks.Called("enable"));
}

// The request under way when the line hangs up, or when the user exits, ends then, not after
// its time-out: a long time-out here would show as a long wait.
TEST_F(PassStopTest, AHangUpOrAnExitEndsTheRequestUnderWayAtOnce) {
    struct Case {
        const char* name;
        bool hangUp;  // else the user exits in the turn
    };
    for (const Case c : {Case{"hang-up", true}, Case{"exit", false}}) {
        SCOPED_TRACE(c.name);
        Start(0);
        Reloader().SetQueryTimeoutMs(30000);
        SilenceAfterRows(3);
        const auto silence = pump.onDispatch;
        pump.onDispatch = [this, c, silence] {
            silence();
            // The fourth request is on the wire and will get no answer.
            if (pump.count != 4) return;
            if (c.hangUp)
                port->Server().Stop();
            else
                core->command.Passes().RequestExit();
        };
        const auto start = std::chrono::steady_clock::now();
        Reloader().ReloadAll();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        // The next case starts a camera and a session of its own.
        session.reset();
        core.reset();
        port.reset();
        pump.count = 0;
    }
}

}  // namespace
}  // namespace zz::test
