// Reading the camera into the table and the controls: the read-all pass, the reload, the
// reconnection pass, spinner ranges and list item data.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BindingFixture.h"
#include "command/CommandTable.h"
#include "layouts/ControlIds.h"
#include "sim/Fault.h"
#include "transport/TrafficLog.h"

namespace zz::test {
namespace {

using Lines = std::vector<std::string>;

// Looks up a control's built-in default among ControlTable::BuiltinRows; -12345 is returned for an
// unknown id so that a missing row fails the comparison instead of matching a real default.
int BuiltinDefault(int ctrlId) {
    for (const ControlBinding& row : ControlTable::BuiltinRows()) {
        if (row.ctrlId == ctrlId) return row.dataValue;
    }
    return -12345;
}

// True only when the line starts with the mnemonic and the next character is '?' or '='. For
// mnemonic "TA", the line "TAGM?" fails because the next character is 'G', and a line equal to
// "TA" fails because the next character is taken as '\0'.
bool StartsWithMnemonic(const std::string& line, const std::string& mnemonic) {
    if (line.compare(0, mnemonic.size(), mnemonic) != 0) return false;
    const char next = line.size() > mnemonic.size() ? line[mnemonic.size()] : '\0';
    return next == '?' || next == '=';
}

// Builds a kError fault for one mnemonic with a fixed text; the tests use it so that a query for
// that mnemonic gets the given text, such as "TI=3", as its reply.
sim::Fault Answer(const std::string& mnemonic, const std::string& text) {
    sim::Fault fault;
    fault.kind = sim::FaultKind::kError;
    fault.mnemonic = mnemonic;
    fault.text = text;
    return fault;
}

class ReloaderTest : public BindingFixture {};

// In user mode the positions fit (i + 1) * 100 / 283 for row index i: row 232 gives 23200 / 283 =
// 81 by integer division, and the close then adds a final 100.
TEST_F(ReloaderTest, ProgressEndsAt81InUserModeThenTheCloseShows100) {
    Start(0);
    EXPECT_TRUE(Reloader().ReadAllSettings());
    const std::vector<int>& positions = session->progressPort.positions;
    ASSERT_EQ(positions.size(), 233u);  // 232 rows, then the close
    EXPECT_EQ(positions[0], 0);         // 100 / 283
    EXPECT_EQ(positions[231], 81);
    EXPECT_EQ(positions[232], 100);
    EXPECT_EQ(session->progressPort.text, "Now, reading camera settings.");
    EXPECT_EQ(holds, std::vector<int>{1000});
    EXPECT_TRUE(session->mainWindow.enabled);
    EXPECT_GE(session->mainWindow.activations, 1);
    // Six of the rows are bound to commands without a mnemonic: they send nothing.
    EXPECT_EQ(Sent().size(), 226u);
}

// Factory mode 1 adds two rows (235 positions, so 234 rows before the close), and its last row
// lands at 73; the FCBDRT reply of 16 reaches the table and selects baud entry 4.
TEST_F(ReloaderTest, ProgressEndsAt73InFactoryModeAndReadsTheFactoryRows) {
    Start(0);
    core->factoryMode.Set(1);
    CameraSet("FCBDRT=16");
    Reloader().ReadAllSettings();
    const std::vector<int>& positions = session->progressPort.positions;
    ASSERT_EQ(positions.size(), 235u);
    EXPECT_EQ(positions[233], 73);
    EXPECT_EQ(positions[234], 100);
    EXPECT_EQ(Table().GetDataValue(ctl::kDeviceSerialPortBaudRate), 16);
    EXPECT_EQ(Control(ctl::kDeviceSerialPortBaudRate).selection, 4);
}

TEST_F(ReloaderTest, FactoryRowsAreSkippedInUserMode) {
    Start(0);
    Reloader().ReadAllSettings();
    for (const std::string& line : Sent()) EXPECT_FALSE(StartsWithMnemonic(line, "FCBDRT"));
}

// Control mode 2 reads the same 234 rows as factory mode, but the progress keeps the user-mode
// scale: 234 * 100 / 283 = 82 instead of 73.
TEST_F(ReloaderTest, ControlModeOtherThanOneReadsFactoryRowsButCountsAsUser) {
    Start(0);
    core->factoryMode.Set(2);
    Reloader().ReadAllSettings();
    const std::vector<int>& positions = session->progressPort.positions;
    ASSERT_EQ(positions.size(), 235u);
    EXPECT_EQ(positions[233], 234 * 100 / 283);
}

// Every query goes unanswered and the stop limit is 0, so the pass runs through all rows; the 10
// ms time-out keeps the 226 waits near 2.3 s, each row still moves the bar and every value keeps
// its built-in default.
TEST_F(ReloaderTest, SilentCameraStillAdvancesTheProgressAndLeavesDefaults) {
    Start(0);
    sim::Fault silence;
    silence.kind = sim::FaultKind::kSilence;
    port->Camera().SetFault(silence);
    Reloader().SetQueryTimeoutMs(10);
    core->command.Passes().SetUnansweredLimit(0);  // the pass goes on through every row
    EXPECT_TRUE(Reloader().ReadAllSettings());
    const std::vector<int>& positions = session->progressPort.positions;
    ASSERT_EQ(positions.size(), 233u);
    EXPECT_EQ(positions[231], 81);
    EXPECT_EQ(positions[232], 100);
    for (const ControlBinding& row : ControlTable::BuiltinRows()) {
        EXPECT_EQ(Table().GetDataValue(row.ctrlId), row.dataValue) << row.ctrlId;
    }
    EXPECT_TRUE(session->mainWindow.enabled);
}

// Gamma 50 selects entry 1 and gamma 45 selects entry 0, while the Camera Link configuration, bit
// allocation and clock frequency replies land in the session state during the pass.
TEST_F(ReloaderTest, SpecialSelectionsAndLinkFormatDuringThePass) {
    Start(0);
    CameraSet("GMA=50");
    CameraSet("CLCFG=2");
    CameraSet("BA=4");
    CameraSet("CLCF=1");
    Reloader().ReadAllSettings();
    EXPECT_EQ(Control(ctl::kLUTGamma).selection, 1);
    EXPECT_EQ(session->state.m_ClConfguration, 2);
    EXPECT_EQ(session->state.m_BitAllocation, 4);
    EXPECT_EQ(session->state.m_SensClkFreq, 1);

    CameraSet("GMA=45");
    Reloader().ReadAllSettings();
    EXPECT_EQ(Control(ctl::kLUTGamma).selection, 0);

    port->Camera().SetFault(Answer("GMA", "GMA=70"));  // not a gamma the list offers
    // The selection is set to 4 beforehand so the check shows that an unlisted gamma of 70 resets
    // the list to entry 0 while the table still stores 70.
    Model().SetSelection(ctl::kLUTGamma, 4);
    Reloader().ReadAllSettings();
    EXPECT_EQ(Control(ctl::kLUTGamma).selection, 0);
    EXPECT_EQ(Table().GetDataValue(ctl::kLUTGamma), 70);
}

// On model 2 every excluded control keeps its built-in default, in the table and in edit text, and
// its mnemonic is never sent during the read-all part of the reload.
TEST_F(ReloaderTest, Model2KeepsTheExcludedDefaults) {
    Start(2);
    Reloader().ReloadAll();
    const std::vector<int> excluded = {ctl::kMultiROIWidthIndex1,
                                       ctl::kMultiROIWidthIndex2,
                                       ctl::kMultiROIWidthIndex3,
                                       ctl::kMultiROIWidthIndex4,
                                       ctl::kMultiROIHeightIndex1,
                                       ctl::kMultiROIHeightIndex2,
                                       ctl::kMultiROIHeightIndex3,
                                       ctl::kMultiROIHeightIndex4,
                                       ctl::kMultiROIOffsetXIndex1,
                                       ctl::kMultiROIOffsetXIndex2,
                                       ctl::kMultiROIOffsetXIndex3,
                                       ctl::kMultiROIOffsetXIndex4,
                                       ctl::kMultiROIOffsetYIndex1,
                                       ctl::kMultiROIOffsetYIndex2,
                                       ctl::kMultiROIOffsetYIndex3,
                                       ctl::kMultiROIOffsetYIndex4,
                                       ctl::kMultiROIWidthIndex5,
                                       ctl::kMultiROIHeightIndex5,
                                       ctl::kMultiROIOffsetXIndex5,
                                       ctl::kMultiROIOffsetYIndex5,
                                       ctl::kMultiROIWidthIndex6,
                                       ctl::kMultiROIHeightIndex6,
                                       ctl::kMultiROIOffsetXIndex6,
                                       ctl::kMultiROIOffsetYIndex6,
                                       ctl::kMultiROIWidthIndex7,
                                       ctl::kMultiROIHeightIndex7,
                                       ctl::kMultiROIOffsetXIndex7,
                                       ctl::kMultiROIOffsetYIndex7,
                                       ctl::kMultiROIWidthIndex8,
                                       ctl::kMultiROIHeightIndex8,
                                       ctl::kMultiROIOffsetXIndex8,
                                       ctl::kMultiROIOffsetYIndex8,
                                       ctl::kReverseX,
                                       ctl::kReverseY,
                                       ctl::kImageFormatROICentered,
                                       ctl::kImageFormatFD2x2BinningMode,
                                       ctl::kCameraLinkTapGeometry,
                                       ctl::kImageScalingHorizontal,
                                       ctl::kImageScalingVertical,
                                       ctl::kOverlayMode,
                                       ctl::kLineSourceLine3OptOut2Source,
                                       ctl::kLineSourceLine3OptOut2Inverter,
                                       ctl::kLineSourceLine8TTLOut2Source,
                                       ctl::kLineSourceLine8TTLOut2Inverter,
                                       ctl::kPixelShiftAlignmentMode,
                                       ctl::kPixelShiftAlignmentHorizontalR,
                                       ctl::kPixelShiftAlignmentHorizontalB,
                                       ctl::kPixelShiftAlignmentVerticalR,
                                       ctl::kPixelShiftAlignmentVerticalB,
                                       ctl::kPixelShiftCheckMode,
                                       ctl::kChromaticAberrationMode,
                                       ctl::kChromaticAberrationPresetR,
                                       ctl::kChromaticAberrationPresetB,
                                       ctl::kChromaticAberrationCoeffR,
                                       ctl::kChromaticAberrationCoeffB,
                                       ctl::kChromaticAberrationOffsetH,
                                       ctl::kChromaticAberrationOffsetV,
                                       ctl::kMultiROIMode,
                                       ctl::kMultiROIHEnable,
                                       ctl::kMultiROIVEnable};
    // The count guards the list against a dropped or duplicated id.
    ASSERT_EQ(excluded.size(), 60u);
    // The read-all pass: after the model query, up to the refill of the Camera Link lists.
    const Lines sent = Sent();
    // The read-all part ends where the four Camera Link refill queries begin; the model query at
    // index 0 is left out.
    const Lines refillLines = {"CLCFG?", "TAGM?", "CLCF?", "BA?"};
    const auto refill =
        std::search(sent.begin(), sent.end(), refillLines.begin(), refillLines.end());
    ASSERT_NE(refill, sent.end());
    const Lines readAll(sent.begin() + 1, refill);
    // 166 equals the 226 sends of a model-0 pass less 60, the size of the excluded list.
    EXPECT_EQ(readAll.size(), 166u);
    for (int id : excluded) {
        EXPECT_TRUE(SettingsReloader::IsModel2Excluded(id)) << id;
        const int row = Table().FindRow(id);
        ASSERT_GE(row, 0) << id;
        EXPECT_EQ(Table().GetDataValue(id), BuiltinDefault(id)) << id;
        const std::string mnemonic = CommandTable::GetMnemonic(Table().Row(row).cmdId);
        for (const std::string& line : readAll) {
            EXPECT_FALSE(StartsWithMnemonic(line, mnemonic)) << line;
        }
        const ControlState* control = Model().Find(id);
        // Only edit controls show the default as text; the other control classes are not checked
        // here.
        if (control != nullptr && control->cls == ControlClass::Edit) {
            EXPECT_EQ(control->text, std::to_string(BuiltinDefault(id))) << id;
        }
    }
}

// No trigger-source entry carries 3, so the list falls back to entry 0, but the data value and
// sent value both keep 3, the camera's answer, rather than the first entry's value.
TEST_F(ReloaderTest, UnlistedTriggerSourceSelectsTheFirstEntryAndKeepsItsValue) {
    Start(0);
    port->Camera().SetFault(Answer("TI", "TI=3"));
    Reloader().ReloadAll();
    EXPECT_EQ(Control(ctl::kTriggerSource).selection, 0);
    EXPECT_EQ(Table().GetDataValue(ctl::kTriggerSource), 3);
    EXPECT_EQ(Table().GetSentValue(ctl::kTriggerSource), 3);
}

// enabledAt records whether the main window was enabled at each hook call, in the order the hooks
// run.
TEST_F(ReloaderTest, ReloadRunsItsStepsInOrder) {
    Start(0);
    std::vector<bool> enabledAt;
    hooks.onCall = [&](const std::string&) { enabledAt.push_back(session->mainWindow.enabled); };
    Reloader().ReloadAll();
    EXPECT_EQ(hooks.calls, (Lines{"layout", "igain", "enable", "lutmode", "baudlimit", "loadseq 1",
                                  "before 1368", "after 1368", "itemdata"}));
    // Locked from the start; the progress window's end enables its owner again.
    EXPECT_EQ(enabledAt,
              (std::vector<bool>{false, true, true, true, true, true, true, true, true}));

    // 1 + 226 + 4 + 2 + 2 + 2 = 237 requests in all.
    const Lines sent = Sent();
    // The model query, 226 rows, the Camera Link lists, the baud list twice and the entry binning.
    ASSERT_EQ(sent.size(), 1u + 226u + 4u + 2u + 2u + 2u);
    EXPECT_EQ(sent[0], "MD?");
    EXPECT_EQ(sent[1], "TI?");  // the first row of the table
    // The last six requests belong to the item-data step, which the hook order places at the end
    // of the reload.
    const Lines tail(sent.end() - 6, sent.end());
    // The item data set-up ends with the baud list and the sequencer entry's binning.
    EXPECT_EQ(tail, (Lines{"SBDRT?", "FCBDRT?", "SBDRT?", "FCBDRT?", "SQHB1?", "SQVB1?"}));
    // After a reload no row may count as changed, since every value now matches the camera.
    for (int i = 0; i < Table().RowCount(); ++i) EXPECT_FALSE(Table().IsChanged(i)) << i;
}

// On model 1 the blemish spinners run from -1 to 1455 horizontally and up to 1087 vertically, and
// the table's min and max follow; the region spinners stop one above, at 1456 and 1088.
TEST_F(ReloaderTest, Model1NarrowsTheBlemishPositionRanges) {
    Start(1);
    Reloader().ReloadAll();
    const ControlState* horizontal = Model().Find(Control(ctl::kBlemishWhiteRedHorizontal).buddy);
    const ControlState* vertical = Model().Find(Control(ctl::kBlemishWhiteRedVertical).buddy);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(horizontal->rangeMin, -1);
    EXPECT_EQ(horizontal->rangeMax, 1455);
    EXPECT_EQ(vertical->rangeMax, 1087);
    int minValue = 0, maxValue = 0;
    ASSERT_TRUE(Table().GetMinMax(ctl::kBlemishWhiteBlueHorizontal, minValue, maxValue));
    EXPECT_EQ(maxValue, 1455);
    // The region fields follow the model's sensor.
    EXPECT_EQ(Model().Find(ctl::kImageFormatHeightSpin)->rangeMax, 1088);
    EXPECT_EQ(Model().Find(ctl::kImageFormatWidthSpin)->rangeMax, 1456);
}

// ApplySpinRanges alone, without a reload, sets the model-0 ranges; the gain spinner's 100 to 800
// comes from its table row.
TEST_F(ReloaderTest, Model0KeepsTheFullBlemishRanges) {
    Start(0);
    Reloader().ApplySpinRanges();
    EXPECT_EQ(Model().Find(Control(ctl::kBlemishWhiteRedHorizontal).buddy)->rangeMax, 2559);
    EXPECT_EQ(Model().Find(ctl::kImageFormatHeightSpin)->rangeMax, 2056);
    EXPECT_EQ(Model().Find(ctl::kImageFormatWidthSpin)->rangeMin, 96);
    EXPECT_EQ(Model().Find(ctl::kGainAnalogAllSpin)->rangeMin, 100);  // FGA from its row
    EXPECT_EQ(Model().Find(ctl::kGainAnalogAllSpin)->rangeMax, 800);
}

// In these cases the entry count rises only at 63, 127 and 255 and stays the same between them;
// the last entry is Baud921600 with item data 128, and an FCBDRT reply of 8 then selects entry 3.
TEST_F(ReloaderTest, SupportedRatesDecideTheBaudEntries) {
    Start(0);
    const struct {
        int supported;
        size_t entries;
    } cases[] = {{62, 5}, {63, 6}, {126, 6}, {127, 7}, {254, 7}, {255, 8}};
    for (const auto& c : cases) {
        port->Camera().SetSupportedRates(c.supported);
        Reloader().FillBaudList();
        EXPECT_EQ(Control(ctl::kDeviceSerialPortBaudRate).entries.size(), c.entries) << c.supported;
    }
    EXPECT_EQ(Control(ctl::kDeviceSerialPortBaudRate).entries.back().text, "Baud921600");
    EXPECT_EQ(Control(ctl::kDeviceSerialPortBaudRate).entries.back().itemData, 128);
    CameraSet("FCBDRT=8");
    Reloader().FillBaudList();
    EXPECT_EQ(Control(ctl::kDeviceSerialPortBaudRate).selection, 3);
}

// SetUpListItemData turns table values into selections through each entry's item data: 19 is the
// item data of trigger entry 8, a value no entry carries (19 for a line source) selects entry 0,
// and 36 and 37 both select Nand entry 17.
TEST_F(ReloaderTest, ItemDataAndSelectionsFromTheTable) {
    Start(0);
    Dispatcher().RefreshAll();                    // field 2779 shows entry 1
    ASSERT_TRUE(Table().SetDataValue(ctl::kTriggerSource, 19));  // trigger source "Software"
    ASSERT_TRUE(Table().SetDataValue(ctl::kLineSourceLine1TTLOut1Source,
                                     19));  // not a line source: first entry
    ASSERT_TRUE(Table().SetDataValue(ctl::kNANDNand0In1Input,
                                     36));  // Nand0 input: 36 also selects the last
    ASSERT_TRUE(Table().SetDataValue(ctl::kNANDNand1In1Input, 37));
    ASSERT_TRUE(Table().SetDataValue(ctl::kPulseGenerator2Source, 7));
    ASSERT_TRUE(Table().SetDataValue(ctl::kBinningHorizontal, 2));
    ASSERT_TRUE(Table().SetDataValue(ctl::kCameraLinkTapGeometry, 3));
    // Item data and selections are rebuilt from the values set above, without any request to the
    // camera.
    Reloader().SetUpListItemData();
    EXPECT_EQ(Control(ctl::kTriggerSource).selection, 8);
    EXPECT_EQ(Control(ctl::kTriggerSource).entries[8].itemData, 19);
    EXPECT_EQ(Control(ctl::kLineSourceLine1TTLOut1Source).selection, 0);
    EXPECT_EQ(Control(ctl::kLineSourceLine1TTLOut1Source).entries[3].itemData, 44);
    EXPECT_EQ(Control(ctl::kNANDNand0In1Input).selection, 17);
    EXPECT_EQ(Control(ctl::kNANDNand1In1Input).selection, 17);
    EXPECT_EQ(Control(ctl::kPulseGenerator2Source).selection,
              3);  // pulse generator 2's fourth source is PG0
    EXPECT_EQ(Control(ctl::kBinningHorizontal).selection, 1);
    EXPECT_EQ(Control(ctl::kCameraLinkTapGeometry).selection, 3);
    EXPECT_EQ(Control(ctl::kLUTGamma).entries[5].itemData, 75);
    EXPECT_EQ(Control(ctl::kCounter1Source).entries[1].itemData, 2);
    EXPECT_EQ(Control(ctl::kSequencerSettingsBinningH).entries.size(), 2u);
    EXPECT_EQ(Control(ctl::kSequencerSettingsBinningH).selection,
              0);  // the camera's entry 1 is not binned
    // The sequencer binning list has two entries; selection 0 reads back as value 1 through the
    // dispatcher.
    EXPECT_EQ(Dispatcher().GetControlValue(ctl::kSequencerSettingsBinningH), 1);
}

// The refill sends its four queries in a fixed order; BA=5 selects pixel format entry 2, "RGB12",
// TAGM=2 selects tap geometry 2, and the clock list gets three entries.
TEST_F(ReloaderTest, CameraLinkListsAreRefilledFromTheCamera) {
    Start(0);
    CameraSet("BA=5");
    CameraSet("TAGM=2");
    Reloader().RefillCameraLinkLists();
    EXPECT_EQ(Sent(), (Lines{"CLCFG?", "TAGM?", "CLCF?", "BA?"}));
    EXPECT_EQ(Control(ctl::kImageFormatPixelFormat).selection, 2);
    EXPECT_EQ(Control(ctl::kImageFormatPixelFormat).entries[2].text, "RGB12");
    EXPECT_EQ(Control(ctl::kCameraLinkTapGeometry).selection, 2);
    EXPECT_EQ(Control(ctl::kCameraLinkClockFrequency).entries.size(), 3u);

    // A list whose query goes unanswered (500 ms) is refilled and keeps its entry.
    CameraSet("CLCF=1");
    // This refill answers CLCF=1, so clock frequency entry 1 is selected before only that query is
    // silenced.
    Reloader().RefillCameraLinkLists();
    ASSERT_EQ(Control(ctl::kCameraLinkClockFrequency).selection, 1);
    // Only CLCF goes unanswered; the refill must keep its three entries and selection 1 and still
    // apply the BA=3 reply after it, which selects pixel format entry 0.
    sim::Fault silence;
    silence.kind = sim::FaultKind::kSilence;
    silence.mnemonic = "CLCF";
    port->Camera().SetFault(silence);
    CameraSet("BA=3");
    ClearSent();
    const auto start = std::chrono::steady_clock::now();
    Reloader().RefillCameraLinkLists();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(Sent(), (Lines{"CLCFG?", "TAGM?", "CLCF?", "BA?"}));
    EXPECT_EQ(Control(ctl::kCameraLinkClockFrequency).entries.size(), 3u);
    EXPECT_EQ(Control(ctl::kCameraLinkClockFrequency).selection, 1);
    EXPECT_EQ(Dispatcher().GetControlValue(ctl::kCameraLinkClockFrequency), 1);
    EXPECT_EQ(Control(ctl::kImageFormatPixelFormat).selection,
              0);  // the lists after it still follow the camera
    // The silent CLCF query waits about 500 ms: at least 450 ms, and well under the time-out of
    // ordinary queries.
    EXPECT_GE(waited, std::chrono::milliseconds(450));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));  // not the 2500 ms of ordinary queries
}

// One event-loop turn per row; for a row that sends, while its reply is still on the way (the
// turn's painting costs no time of the pass), the request sent and its reply not yet taken.
TEST_F(ReloaderTest, PassDispatchesPendingMessagesOncePerRowWhileItsReplyIsOnTheWay) {
    // The counter reads Tx and Rx lines from the channel's traffic log, and each event-loop turn
    // is classed as one request outstanding, none outstanding, or anything else.
    Start(0);
    // Requests sent and replies taken, as the traffic log sees them.
    struct Counter : TrafficLog {
        void AppendTerminalLine(const std::string& line) override {
            sent += line.rfind("Tx: ", 0) == 0 ? 1 : 0;
            taken += line.rfind("Rx: ", 0) == 0 ? 1 : 0;
        }
        void AppendMessage(const std::string&) override {}
        int sent = 0, taken = 0;
    } log;
    core->channel.SetTrafficLog(&log);
    int inFlight = 0, idle = 0, other = 0;
    // Counts the turn under the state the log shows at that moment.
    pump.onDispatch = [&] {
        (log.sent == log.taken + 1 ? inFlight : log.sent == log.taken ? idle : other)++;
    };
    Reloader().ReadAllSettings();
    core->channel.SetTrafficLog(nullptr);
    // 232 turns, one per row: 226 while a request is on the wire, 6 idle for the rows without a
    // mnemonic, and none in any other state.
    EXPECT_EQ(pump.count, 232);  // rows without a mnemonic count as read too
    EXPECT_EQ(inFlight, 226);
    EXPECT_EQ(idle, 232 - 226);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(Sent().size(), 226u);
}

// The reconnection pass runs its own hook order, sets the sequencer index range to 1 to 128, and
// with individual gain off narrows the red gain to 47 to 400 in the table and in its spinner.
TEST_F(ReloaderTest, ReconnectionPassRunsItsStepsInOrder) {
    Start(0);
    Reloader().ReconnectRefresh();
    EXPECT_EQ(hooks.calls, (Lines{"itemdata", "igain", "lutmode", "exposurelimits", "vpb",
                                  "loadseq 1", "baudlimit"}));
    EXPECT_EQ(Model().Find(ctl::kSequencerSettingsIndexSpin)->rangeMin, 1);
    EXPECT_EQ(Model().Find(ctl::kSequencerSettingsIndexSpin)->rangeMax, 128);
    int minValue = 0, maxValue = 0;
    ASSERT_TRUE(Table().GetMinMax(ctl::kGainAnalogRed, minValue, maxValue));  // individual gain off
    EXPECT_EQ(minValue, 47);
    EXPECT_EQ(maxValue, 400);
    EXPECT_EQ(Model().Find(ctl::kGainAnalogRedSpin)->rangeMax, 400);
}

// With entry binning "2" the sequencer width spinner runs from 48 to 1232 and the height from 2 to
// 2056; the exposure and gain minimums follow the entry's binning and individual gain setting.
TEST_F(ReloaderTest, SequencerSpinRangesFollowTheEntryBinning) {
    Start(0);
    Reloader().SetUpListItemData();
    Model().SetSelection(ctl::kSequencerSettingsBinningH, 1);  // "2"
    Reloader().ApplySequencerSpinRanges();
    EXPECT_EQ(Model().Find(ctl::kSequencerSettingsWidthSpin)->rangeMin, 48);
    EXPECT_EQ(Model().Find(ctl::kSequencerSettingsWidthSpin)->rangeMax, 1232);
    EXPECT_EQ(Model().Find(ctl::kSequencerSettingsHeightSpin)->rangeMin, 2);
    EXPECT_EQ(Model().Find(ctl::kSequencerSettingsHeightSpin)->rangeMax, 2056);
    EXPECT_EQ(Model().Find(ctl::kSequencerSettingsCommonExposureTimeSpin)->rangeMin,
              3);  // entry exposure with binning
    EXPECT_EQ(Model().Find(ctl::kSequencerSettingsAnalogRedGainSpin)->rangeMin,
              47);  // entry gain, individual gain off
}

}  // namespace
}  // namespace zz::test
