// Loading a camera set-up file: what reaches the camera, what the table keeps, the progress and
// the steps after the last line; and a round trip between two cameras.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "SetupFileFixture.h"
#include "command/CommandTable.h"
#include "layouts/ControlIds.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class LoadTest : public SetupFileFixture {};

// Each case is loaded on its own and compared with the exact lines that reach the camera. The
// mnemonic is upper-cased and spaces are dropped. Numbers are resent in decimal: "0x10" gives 16,
// "010" gives 8, "0X1f" gives 31 and "+7" gives 7.
TEST_F(LoadTest, EachKindOfLineSendsWhatItShould) {
    struct Case {
        Lines file;
        Lines sent;
    };
    const Case cases[] = {
        {{"TI=3"}, {"TI=3"}},
        {{" ti = 5 "}, {"TI=5"}},
        {{"LUTR=0x10,255"}, {"LUTR=16,255"}},
        {{"lutg=010,0X1f"}, {"LUTG=8,31"}},
        {{"LUTB=31,+7"}, {"LUTB=31,7"}},
        {{"DV=ab 12"}, {"DV=AB12"}},
        {{"XYZ=5", "TI=4"}, {"TI=4"}},  // unknown mnemonic: ignored
        {{"FCBDRT=16"}, {}},            // factory row in user mode
        {{"LUTC=1", "SDM=1"}, {}},      // rows that do not belong in files
        {{"TI?", "TI=", "TI"}, {}},     // no assignment, no value
        {{"DV=A\x1b"
          "B",
          "DV=A\tB"},
         {}},  // control bytes in a text value
        {{"", "   ", "TA=2"}, {"TA=2"}},
    };
    Start(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.front());
        // Clearing both the sent lines and the messages before each case means a case is judged
        // only on its own traffic.
        ClearSent();
        sink.Clear();
        ASSERT_TRUE(Load(c.file));
        EXPECT_EQ(Sent(), c.sent);
        // None of these cases warns, not even those whose lines are ignored or held back.
        EXPECT_TRUE(sink.messages.empty());
    }
}

// Trace of the seven lines: TA is refused by the camera fault and PE=1e3 is refused before
// sending. That gives 4 sent, 3 accepted, 1 failed write and 1 refused line. Only two rows count
// as applied, whatever the camera answered.
TEST_F(LoadTest, TheSummaryCountsSetupLinesWritesAndRefusals) {
    Start(0);
    sim::Fault refuse;
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "TA";
    refuse.text = "ERR Bad parameter";
    port->Camera().SetFault(refuse);
    ASSERT_TRUE(Load({"TI=3", "TA=2", "LUTR=1,2", "PE=1e3", "XYZ=1", "TI?", "DV=1.0"}));
    const CameraSetupFile::LoadSummary& s = File().LastLoad();
    EXPECT_EQ(s.lines, 7);
    EXPECT_EQ(s.setupLines, 5);
    EXPECT_EQ(s.sent, 4);
    EXPECT_EQ(s.accepted, 3);
    EXPECT_EQ(s.failedWrites, 1);
    EXPECT_EQ(s.refusedLines, 1);
    EXPECT_EQ(s.applied, 2) << "table rows, whatever the camera said";
    ASSERT_EQ(s.failures.size(), 2u);
    // Line numbers in failures count from 1: TA is the file's second line and PE=1e3 its fourth.
    EXPECT_EQ(s.failures[0].lineNumber, 2);
    // A camera refusal is a failed write, not a refused line, so refused stays false for it.
    EXPECT_FALSE(s.failures[0].refused);
    EXPECT_EQ(s.failures[1].lineNumber, 4);
    EXPECT_EQ(s.failures[1].reason, "not a whole number");
    EXPECT_TRUE(s.failures[1].refused);
    // The static count works on the lines alone, with no camera, and finds two setup lines among
    // these six.
    EXPECT_EQ(CameraSetupFile::CountSetupLines({"", "XYZ=1", "TI?", "hello", "TI=", "LUTR=1"}), 2);
}

// VN is known to the command table, yet no table row matches it. The load warns once, naming the
// command id, sends nothing for VN and goes on to TI.
TEST_F(LoadTest, ARowWithoutTableEntryWarnsAndSendsNothing) {
    Start(0);
    ASSERT_TRUE(Load({"VN=1.00", "TI=2"}));
    EXPECT_EQ(Sent(), Lines{"TI=2"});
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Unexpected error occurred in ToCtrlId(): Command id is 3");
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
}

// In mode 0 the first test shows FCBDRT is held back. Here modes 1 and 2 both send it and store 16
// in the baud-rate row.
TEST_F(LoadTest, FactoryRowsLoadInAnyNonZeroControlMode) {
    Start(0);
    for (const int mode : {1, 2}) {
        // The mode is set before each load, and the sent lines are cleared so each mode is checked
        // alone.
        core->factoryMode.Set(mode);
        ClearSent();
        ASSERT_TRUE(Load({"FCBDRT=16"}));
        EXPECT_EQ(Sent(), Lines{"FCBDRT=16"}) << "mode " << mode;
        EXPECT_EQ(Table().GetDataValue(ctl::kDeviceSerialPortBaudRate), 16);
    }
}

// After the load, each applied value is in the table, the black-level control shows it, and the
// camera holds it.
TEST_F(LoadTest, AppliedRowsAreStoredShownAndCommitted) {
    Start(0);
    ASSERT_TRUE(Load({"TI=9", "BL=-20", "MRMD=1"}));
    EXPECT_EQ(Table().GetDataValue(ctl::kTriggerSource), 9);
    EXPECT_EQ(Table().GetDataValue(ctl::kBlackLevelAll), -20);
    EXPECT_EQ(Table().GetDataValue(ctl::kRowMRMD1), 1);  // the first MRMD row
    EXPECT_EQ(Control(ctl::kBlackLevelAll).text, "-20");
    // No row is left marked changed, so the load commits what it stored.
    for (int i = 0; i < Table().RowCount(); ++i) EXPECT_FALSE(Table().IsChanged(i)) << i;
    EXPECT_EQ(port->Camera().Value("BL"), -20);
    EXPECT_EQ(File().LastLoad().applied, 3);
    EXPECT_EQ(File().LastLoad().lines, 3);
}

// TI is refused with an error text, yet TA is still sent. Both values reach the table, and the
// engine reports the refusal through the sink.
TEST_F(LoadTest, AFailedWriteDoesNotStopTheLoadOrTheTableUpdate) {
    Start(0);
    sim::Fault refuse;
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "TI";
    refuse.text = "ERR Bad parameter";
    port->Camera().SetFault(refuse);
    ASSERT_TRUE(Load({"TI=7", "TA=3"}));
    EXPECT_EQ(Sent(), (Lines{"TI=7", "TA=3"}));
    EXPECT_EQ(Table().GetDataValue(ctl::kTriggerSource), 7);
    EXPECT_EQ(Table().GetDataValue(ctl::kTriggerActivation), 3);
    EXPECT_EQ(File().LastLoad().failedWrites, 1);
    EXPECT_FALSE(sink.messages.empty());  // the engine's report
}

// Four lines move the bar in steps of 100/4 = 25, ending at 100. The unknown XYZ line still moves
// the bar. Messages are pumped once per line, and a single hold of 1000 is asked for.
TEST_F(LoadTest, ProgressMovesPerLineAndMessagesAreDispatched) {
    Start(0);
    const int before = pump.count;
    ASSERT_TRUE(Load({"TI=1", "TA=1", "XYZ=1", "TO=1"}));
    EXPECT_EQ(session->progressPort.text, "Now, reading camera setting file.");
    EXPECT_EQ(session->progressPort.positions, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(pump.count - before, 4);
    EXPECT_EQ(holds, std::vector<int>{1000});
    // After the load the main window is enabled again.
    EXPECT_TRUE(session->mainWindow.enabled);
}

// With no lines, the progress window still opens once and jumps to 100. The refresh after the load
// still runs.
TEST_F(LoadTest, AnEmptyFileShowsProgressSendsNothingAndRefreshes) {
    Start(0);
    // Setting the value without refreshing makes the later refresh visible in the control text.
    Table().SetDataValue(ctl::kBlackLevelAll, 42);  // changed, not yet shown
    // Clearing the hook record means only the hooks run by this load are compared, in their order.
    hooks.calls.clear();
    ASSERT_TRUE(Load({}));
    EXPECT_EQ(session->progressPort.created, 1);
    EXPECT_EQ(session->progressPort.positions, std::vector<int>{100});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Control(ctl::kBlackLevelAll).text, "42");
    EXPECT_FALSE(Table().IsChanged(Table().CtrlId2TblIndex(ctl::kBlackLevelAll)));
    // The model layout and the enable rules follow, as after a reload.
    EXPECT_EQ(hooks.calls, (Lines{"layout", "igain", "enable", "lutmode"}));
}

// A missing file and a folder with a .cam name both fail to open. Each gives one warning, made of
// the path and the reason on separate lines. No progress window appears and nothing is sent.
TEST_F(LoadTest, AFileThatCannotBeOpenedIsReportedAndNothingHappens) {
    Start(0);
    fs::create_directory(dir->File("folder.cam"));
    for (const std::string& path : {PathOf("none.cam"), PathOf("folder.cam")}) {
        sink.Clear();
        EXPECT_FALSE(File().LoadCameraFile(path));
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, path + "\nCouldn't open this file");
        EXPECT_EQ(sink.messages[0].caption, "File Open Error");
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
    }
    EXPECT_EQ(session->progressPort.created, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(LoadTest, ALongLineIsOneLineAndNoPieceOfItIsSent) {
    Start(0);
    // Read in pieces of 255 characters, the second piece would be a line "TI=3" of its own.
    const std::string longLine = "XYZ=" + std::string(251, 'A') + "TI=3";
    // 300 leading zeros plus the final 2 still read as the value 2, as the expected "TA=2" shows.
    const std::string longValue = "TA=" + std::string(300, '0') + "2";
    ASSERT_TRUE(Load({longLine, longValue, "TO=1"}));
    EXPECT_EQ(Sent(), (Lines{"TA=2", "TO=1"}));
    // Three lines give integer steps 100/3 = 33 and 200/3 = 66, then 100.
    EXPECT_EQ(session->progressPort.positions, (std::vector<int>{0, 33, 66, 100}));
}

TEST_F(LoadTest, ALastLineWithoutLineEndIsLoaded) {
    Start(0);
    // WriteBytes is used instead of Load, because Load would end every line, the last one
    // included, with CR LF.
    WriteBytes(PathOf("open.cam"), "TI=1\r\nTA=2");
    ASSERT_TRUE(File().LoadCameraFile(PathOf("open.cam")));
    EXPECT_EQ(Sent(), (Lines{"TI=1", "TA=2"}));
}

// The model value is sent upper-cased, then "MD?" follows. The camera's identity moves from the
// 880 model to the 460 model.
TEST_F(LoadTest, ModelNameLineRenamesTheCameraAndIdentifiesIt) {
    Start(0);
    ASSERT_EQ(core->identity.Model(), kModel880);
    ASSERT_TRUE(Load({"MD00=qr-460x-hslk"}));
    EXPECT_EQ(Sent(), (Lines{"MD00=QR-460X-HSLK", "MD?"}));
    EXPECT_EQ(core->identity.Model(), kModel460);
}

// BA, CLCFG and CLCF each update their field of the window state.
TEST_F(LoadTest, LinkFormatRowsUpdateTheWindowStateAndRefillTheLists) {
    Start(0);
    ASSERT_TRUE(Load({"BA=2", "CLCFG=2", "CLCF=1"}));
    EXPECT_EQ(session->state.m_BitAllocation, 2);
    EXPECT_EQ(session->state.m_ClConfguration, 2);
    EXPECT_EQ(session->state.m_SensClkFreq, 1);
    const Lines sent = Sent();
    ASSERT_FALSE(sent.empty());
    // The first write goes out before any format query.
    EXPECT_EQ(sent.front(), "BA=2");
    // After each of the three writes the format lists are asked again.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "CLCFG?"), 3);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "BA?"), 3);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "CLCFG=2"), sent.end());
}

// Camera A is changed away from its defaults, read into the table and saved; a fresh camera B
// loads the file and ends up with A's value for every parameter the file names.
TEST_F(LoadTest, RoundTripBetweenTwoCamerasCarriesEveryMasterFileRow) {
    // Camera A is set directly over the port, not through the table.
    Start(0);
    // The region keeps offset 0: the file names the offsets before the sizes, so a camera
    // whose region still covers the sensor refuses a non-zero offset from it.
    for (const char* line : {"TI=12", "TA=3", "PGL0=500", "BL=-40", "FGR=250", "IGM=1", "FGG=300",
                             "HTL=1000", "WTC=1200", "BA=2", "EM=1", "TM=1", "CMVRG=-7", "TD=1234",
                             "CACCOR=-100", "MRW5=640", "ALCR=55"}) {
        CameraSet(line);
    }
    // The order reload, refresh, commit leaves A's table matching the camera with no changed rows
    // before it is written.
    Reloader().ReadAllSettings();
    Dispatcher().RefreshAll();
    Table().CommitAll();
    const std::string path = PathOf("a.cam");
    ASSERT_TRUE(File().WriteAllData(path));
    const Lines written = FileLines(path);

    // Camera B with its own world.
    sim::SimulatedPort portB(0);
    ASSERT_TRUE(portB.IsReady());
    RecordingMessageSink sinkB;
    NullEventPump pumpB;
    fs::create_directory(dir->File("b"));
    // B gets its own settings file in folder b, so the two cores share no settings.
    Core coreB(dir->File("b") / "settings.conf", sinkB, pumpB);
    ASSERT_TRUE(coreB.settings.SetComDevice("COM1", portB.DevicePath()));
    ASSERT_TRUE(coreB.channel.Open(kModeCom, 9600, 0));
    BindingSession sessionB(coreB);
    sessionB.progress.SetHoldFunction(nullptr);
    CameraSetupFile fileB(sessionB);
    // As the fixture does for A, the link-format wait is zero, so BA and CLCFG rows don't pause
    // the load.
    fileB.SetLinkFormatWaitMs(0);
    ASSERT_TRUE(fileB.LoadCameraFile(path));
    EXPECT_TRUE(sinkB.messages.empty());

    std::set<std::string> inFile;
    // The mnemonic is the text before the first '='.
    for (const std::string& line : written) inFile.insert(line.substr(0, line.find('=')));
    int compared = 0;
    for (int i = 0; i < Table().RowCount(); ++i) {
        const ControlBinding& row = Table().Row(i);
        // Only rows marked for the master file are compared.
        if (row.masterFile != 1) continue;
        const std::string mnemonic = CommandTable::GetMnemonic(row.cmdId);
        // Not saved here: FCBDRT (factory), FGA (IGM is on).
        if (inFile.count(mnemonic) == 0) continue;
        if (mnemonic == "MRMD") continue;  // three rows, one camera value
        const auto a = port->Camera().Value(mnemonic);
        const auto b = portB.Camera().Value(mnemonic);
        ASSERT_TRUE(a.has_value()) << mnemonic;
        EXPECT_EQ(a, b) << mnemonic;
        // B's table row must hold A's table value for the same control, not just B's camera.
        EXPECT_EQ(coreB.table.GetDataValue(row.ctrlId), row.dataValue) << mnemonic;
        ++compared;
    }
    // Over 200 of the 210 written lines are checked row by row.
    EXPECT_GT(compared, 200);
    // FGG is in the file only because A has IGM=1. In the write tests, IGM 1 writes FGG in place
    // of FGA.
    EXPECT_EQ(portB.Camera().Value("FGG"), 300);
    EXPECT_EQ(portB.Camera().Value("TI"), 12);
    EXPECT_EQ(portB.Camera().Value("MRW5"), 640);
    EXPECT_EQ(portB.Camera().Value("TM"), 1);
    // EM=1 keeps the TM row, so the count is the full 210 of a fresh user-mode table.
    EXPECT_EQ(written.size(), 210u);
}

}  // namespace
}  // namespace zz::test
