// LUT table transfer against the simulated camera on a pseudo-terminal: 32 reads or sets of the
// channel's mnemonic behind the progress window, with the tool's windows locked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/BindingFixture.h"
#include "binding/HeadlessWindow.h"
#include "lut/LutDrawing.h"
#include "lut/LutEditor.h"
#include "lut/LutTransfer.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

class LutTransferTest : public BindingFixture {
protected:
    // Unregisters the second window only when a core exists, so a fixture whose Start produced no
    // core does not dereference it.
    ~LutTransferTest() override {
        if (core) core->windowLocks.Unregister(other);
    }
    void SetUp() override {
        Start();
        core->windowLocks.Register(other);
        transfer = std::make_unique<LutTransfer>(core->command, core->windowLocks,
                                                 session->progress, pump);
        // The editor's table is set up here, before any test reads or writes it through the
        // transfer.
        editor.Initialise();
        // Every value step runs with the windows locked.
        pump.onDispatch = [this] {
            // Any single dispatch with the other window enabled clears the flag for the rest of
            // the test; tests that replace onDispatch drop this check.
            if (other.enabled) lockedThroughout = false;
        };
    }
    // Makes the simulated camera stop answering the given mnemonic, so each request on it runs
    // into the value timeout.
    void Silence(const std::string& mnemonic) {
        sim::Fault fault;
        fault.kind = sim::FaultKind::kSilence;
        fault.mnemonic = mnemonic;
        port->Camera().SetFault(fault);
    }
    // rfind at position 0 is a starts-with test: "LUTSG=7" counts for the prefix "LUTSG=" but not
    // for "LUTSR=".
    int CountSent(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : Sent())
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // The editor works on the green channel, which is why reads and single writes here use LUTSG.
    LutEditor editor{kLutGreen};
    HeadlessWindow window;  // the editor's window
    HeadlessWindow other;   // another window of the tool
    std::unique_ptr<LutTransfer> transfer;
    bool lockedThroughout = true;
};

// Every LUTSG query is answered with 5000. Each of the 32 entries is stored as 4095, the editor
// ends in view mode, both windows are enabled again afterwards, and the editor window is activated
// at least once per entry.
TEST_F(LutTransferTest, ReadClampsAnswersAbove4095) {
    sim::Fault fault;
    fault.kind = sim::FaultKind::kError;
    fault.mnemonic = "LUTSG";
    fault.text = "LUTSG=5000";
    port->Camera().SetFault(fault);

    EXPECT_TRUE(transfer->ReadLutFromCamera(editor, window));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(editor.Value(i), 4095u) << i;
    EXPECT_EQ(editor.Mode(), kLutView);
    EXPECT_EQ(Sent(), std::vector<std::string>(32, "LUTSG?"));
    EXPECT_TRUE(lockedThroughout);
    EXPECT_TRUE(other.enabled);
    EXPECT_TRUE(window.enabled);
    EXPECT_GE(window.activations, 32);
}

TEST_F(LutTransferTest, ReadShowsItsProgress) {
    // The simulated camera's power-on gamma table.
    EXPECT_TRUE(transfer->ReadLutFromCamera(editor, window));
    EXPECT_EQ(editor.Value(0), 0u);
    EXPECT_EQ(editor.Value(31), 4095u);
    EXPECT_EQ(session->progressPort.text, "Now, reading camera gamma data  [G].   (32 / 32)");
    // Expected positions are 0 at the start, ProgressPosition(i) for each of the 32 entries, then
    // 100. Entry 8 sits at vector index 9 and must be 25, and entry 31 at index 32 must be 96. The
    // close records one hold of 1000.
    std::vector<int> expected{0};
    for (int i = 0; i < 32; ++i) expected.push_back(LutTransfer::ProgressPosition(i));
    expected.push_back(100);
    EXPECT_EQ(session->progressPort.positions, expected);
    EXPECT_EQ(expected[9], 25);
    EXPECT_EQ(expected[32], 96);
    EXPECT_EQ(holds, std::vector<int>{1000});
}

// The table is filled with 7s in view mode and then returned to edit mode. The hook silences LUTSG
// at the tenth dispatch: ten answers arrive, and the eleventh query times out after 300 ms. So
// LastCount is 10, entries 10 to 31 keep their old values, the editor still switches to view mode,
// and the notifier reports offline.
TEST_F(LutTransferTest, SilentCameraStopsTheReadAndStillSwitchesToView) {
    editor.SetMode(kLutView);
    for (int i = 0; i < 32; ++i) editor.SetValue(i, 7);
    editor.SetMode(kLutEdit);
    // In edit mode the shown value matches the stored table, so comparing Value against `before`
    // checks the table itself.
    ASSERT_EQ(editor.Value(20), editor.Table().value[20]);
    const LutTable before = editor.Table();
    transfer->SetValueTimeoutMs(300);
    pump.onDispatch = [this] {
        if (pump.count == 10) Silence("LUTSG");
    };

    EXPECT_FALSE(transfer->ReadLutFromCamera(editor, window));
    EXPECT_EQ(transfer->LastCount(), 10);
    EXPECT_EQ(CountSent("LUTSG?"), 11);
    for (int i = 10; i < 32; ++i) EXPECT_EQ(editor.Value(i), before.value[i]) << i;
    EXPECT_EQ(editor.Mode(), kLutView);
    EXPECT_FALSE(core->notifier.IsOnline());
    EXPECT_TRUE(other.enabled);
    EXPECT_EQ(holds, std::vector<int>{1000});  // the close holds after a failure too
}

// After clearing the table, red, green and blue are each written as 32 "mnemonic=value" lines in
// that order, 96 lines in all. Each channel opens its own progress window and holds it for 1000.
TEST_F(LutTransferTest, WriteToAllChannelsSendsThreeCompleteWrites) {
    editor.ClearTableData();
    EXPECT_TRUE(transfer->WriteToAllChannels(editor, window));
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 96u);
    const char* mnemonics[] = {"LUTSR", "LUTSG", "LUTSB"};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(sent[c * 32 + i],
                      std::string(mnemonics[c]) + "=" + std::to_string(editor.Value(i)));
    EXPECT_EQ(session->progressPort.created, 3);
    EXPECT_EQ(holds, (std::vector<int>{1000, 1000, 1000}));
    EXPECT_EQ(session->progressPort.text, "Now, writing camera gamma data.  (32 / 32)");
    const std::vector<int>& positions = session->progressPort.positions;
    // This guard keeps positions.size() - 2 from underflowing.
    ASSERT_GE(positions.size(), 2u);
    EXPECT_EQ(positions[positions.size() - 2], 96);
    EXPECT_EQ(positions.back(), 100);
    EXPECT_TRUE(lockedThroughout);
    // A write leaves the mode alone.
    EXPECT_EQ(editor.Mode(), kLutEdit);

    // Read back through a blue editor: the camera took the values.
    LutEditor blue(kLutBlue);
    // A fresh editor must be initialised before a read fills it.
    blue.Initialise();
    EXPECT_TRUE(transfer->ReadLutFromCamera(blue, window));
    EXPECT_EQ(blue.Table().value, editor.Table().value);
}

// With green silent, the green write stops after its first unanswered line. Red before it and blue
// after it still send all 32 values, and the whole call returns false.
TEST_F(LutTransferTest, FailedChannelDoesNotStopTheNext) {
    transfer->SetValueTimeoutMs(300);
    Silence("LUTSG");
    EXPECT_FALSE(transfer->WriteToAllChannels(editor, window));
    EXPECT_EQ(CountSent("LUTSR="), 32);
    EXPECT_EQ(CountSent("LUTSG="), 1);
    EXPECT_EQ(CountSent("LUTSB="), 32);
    EXPECT_TRUE(other.enabled);
    EXPECT_TRUE(window.enabled);
}

TEST_F(LutTransferTest, ACancelStopsReadAndWriteBeforeTheNextEntry) {
    const struct {
        const char* name;
        const char* request;
        bool (*run)(LutTransfer&, LutEditor&, HeadlessWindow&);
    } cases[] = {
        {"read", "LUTSG?",
         [](LutTransfer& t, LutEditor& e, HeadlessWindow& w) { return t.ReadLutFromCamera(e, w); }},
        {"write", "LUTSG=",
         [](LutTransfer& t, LutEditor& e, HeadlessWindow& w) {
             return t.WriteLutToCamera(e, w, kLutGreen);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port->Camera().ClearTranscript();
        holds.clear();
        // pump.count runs on across cases, so the cancel trigger is counted from each case's
        // start.
        const int start = pump.count;
        pump.onDispatch = [this, start] {
            if (pump.count - start == 5) core->command.Passes().RequestCancel();
        };
        // The cancel comes at the fifth dispatch, so exactly five requests go out and LastCount is
        // 5. A stopped transfer records no hold.
        EXPECT_FALSE(c.run(*transfer, editor, window));
        EXPECT_EQ(transfer->LastCount(), 5);
        EXPECT_EQ(CountSent(c.request), 5);
        EXPECT_TRUE(holds.empty()) << "a stopped transfer's progress window goes at once";
        EXPECT_TRUE(other.enabled);
        EXPECT_TRUE(window.enabled);
    }
    // The read case's switch to view mode persists, because the write case leaves the mode as it
    // is.
    EXPECT_EQ(editor.Mode(), kLutView);
}

TEST_F(LutTransferTest, ACurveDrawnDuringAReadFromEditModeHasNoSpike) {
    // An edit curve at half height; the camera's table starts at 0.
    for (int i = 0; i < 32; ++i) editor.SetValue(i, 2048);
    editor.ConvertEditable();
    ASSERT_EQ(editor.Mode(), kLutEdit);
    int drawn = 0;
    int vertical = 0;
    // Each dispatch checks the curve as painted mid-read for vertical segments, that is, the same
    // x with different y values. That would appear if edit-mode points and read values were mixed
    // at one x.
    pump.onDispatch = [&] {
        // What the graph paints in this turn: a table curve never has two points at one x.
        for (const LutLine& line : LutDrawing::Of(editor).curve)
            if (line.x1 == line.x2 && line.y1 != line.y2) ++vertical;
        ++drawn;
    };
    EXPECT_TRUE(transfer->ReadLutFromCamera(editor, window));
    // The hook should run once per entry, 32 times, with no vertical segment in any frame.
    EXPECT_EQ(drawn, 32);
    EXPECT_EQ(vertical, 0);
    EXPECT_EQ(editor.Value(0), 0u);
}

// Channels 3 and -1 are rejected before any line is sent or any progress window is created.
TEST_F(LutTransferTest, UnknownChannelDoesNothing) {
    EXPECT_FALSE(transfer->WriteLutToCamera(editor, window, 3));
    EXPECT_FALSE(transfer->WriteLutToCamera(editor, window, -1));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(session->progressPort.created, 0);
}

}  // namespace
}  // namespace zz::test
