// Saving all data and the shipping data: line order, the skip rules and the file itself.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SetupFileFixture.h"
#include "binding/SettingsReloader.h"
#include "command/CommandTable.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class WriteTest : public SetupFileFixture {};

// Besides checking length and order, every line must have a '=' after a non-empty name. The
// reported line count must match the file.
TEST_F(WriteTest, FreshTableInUserModeWrites210LinesStartingWithEmAndTm) {
    Start(0);
    const std::string path = PathOf("all.cam");
    ASSERT_TRUE(File().WriteAllData(path));
    const Lines lines = FileLines(path);
    ASSERT_EQ(lines.size(), 210u);
    // The first eight lines are fixed: EM and TM lead, then the trigger and PG rows.
    const Lines head(lines.begin(), lines.begin() + 8);
    EXPECT_EQ(head,
              (Lines{"EM=1", "TM=0", "TI=0", "TA=0", "TO=0", "PGDEV=1", "PGL0=1", "PGST0=0"}));
    EXPECT_EQ(CountStarting(lines, "FCBDRT="), 0);
    EXPECT_EQ(File().LastWriteLineCount(), 210);
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        EXPECT_GT(eq, 0u) << line;
    }
    // Writing talks to no camera in user mode.
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(sink.messages.empty());
}

// In mode 1, writing all data adds the FCBDRT line (211) and asks "MD?" first. Mode 2 adds the
// line without asking. Shipping data never has FCBDRT and sends nothing in any mode.
TEST_F(WriteTest, FactoryRowsAndReidentificationFollowTheControlMode) {
    struct Case {
        int mode;
        bool shipping;
        size_t lines;
        int fcbdrt;
        bool identifies;  // MD? before the file is written
    };
    const Case cases[] = {
        {0, false, 210, 0, false}, {1, false, 211, 1, true}, {2, false, 211, 1, false},
        {0, true, 210, 0, false},  {1, true, 210, 0, false}, {2, true, 210, 0, false},
    };
    Start(0);
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.shipping ? " shipping" : " all"));
        core->factoryMode.Set(c.mode);
        ClearSent();
        const std::string path = PathOf("f.cam");
        ASSERT_TRUE(c.shipping ? File().WriteShippingData(path) : File().WriteAllData(path));
        const Lines lines = FileLines(path);
        EXPECT_EQ(lines.size(), c.lines);
        // The prefix match "FCBDRT=1" also matches longer values that start with 1.
        EXPECT_EQ(CountStarting(lines, "FCBDRT=1"), c.fcbdrt);
        // Identifying means exactly one sent line, "MD?".
        EXPECT_EQ(Sent() == Lines{"MD?"}, c.identifies);
        if (!c.identifies) {
            EXPECT_TRUE(Sent().empty());
        }
    }
}

// With exposure mode off, all-data drops the TM table row (209 = 210 − 1), but the fixed second
// line stays "TM=0" though the table holds 1. Shipping data keeps the row and writes TM=1.
TEST_F(WriteTest, ExposureModeOffDropsTheTriggerModeRowFromAllDataOnly) {
    Start(0);
    Model().SetSelection(ctl::kExposureMode, 0);  // "Off"
    Table().SetDataValue(ctl::kTriggerMode, 1);
    ASSERT_TRUE(File().WriteAllData(PathOf("all.cam")));
    ASSERT_TRUE(File().WriteShippingData(PathOf("ship.cam")));
    const Lines all = FileLines(PathOf("all.cam"));
    const Lines ship = FileLines(PathOf("ship.cam"));
    EXPECT_EQ(all.size(), 209u);
    EXPECT_EQ(CountStarting(all, "TM="), 1);  // only the fixed second line
    EXPECT_EQ(all[1], "TM=0");
    EXPECT_EQ(CountStarting(ship, "TM=1"), 1);
    EXPECT_EQ(ship.size(), 210u);

    // "Timed" keeps the row.
    Model().SetSelection(ctl::kExposureMode, 1);
    ASSERT_TRUE(File().WriteAllData(PathOf("all.cam")));
    EXPECT_EQ(CountStarting(FileLines(PathOf("all.cam")), "TM=1"), 1);
}

// Only IGM 1 writes green gain FGG. Modes 0 and 2 write the common gain FGA instead. FGR is
// written every time.
TEST_F(WriteTest, IndividualGainModeChoosesBetweenGreenAndCommonGain) {
    Start(0);
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE("IGM " + std::to_string(mode));
        Table().SetDataValue(ctl::kGainIndividualMode, mode);
        ASSERT_TRUE(File().WriteAllData(PathOf("g.cam")));
        const Lines lines = FileLines(PathOf("g.cam"));
        EXPECT_EQ(CountStarting(lines, "FGG="), mode == 1 ? 1 : 0);
        EXPECT_EQ(CountStarting(lines, "FGA="), mode == 1 ? 0 : 1);
        EXPECT_EQ(CountStarting(lines, "FGR="), 1);
    }
}

// Model 2 writes 154 lines. Each row excluded for model 2 is checked in turn, skipping rows with
// no mnemonic.
TEST_F(WriteTest, Model2LeavesOutEveryRowTheModelLacks) {
    // Not only the first four regions: loading any row model 2 lacks would be refused or
    // switch a feature it does not have, so none is written.
    Start(2);
    ASSERT_TRUE(File().WriteAllData(PathOf("m2.cam")));
    const Lines lines = FileLines(PathOf("m2.cam"));
    EXPECT_EQ(lines.size(), 154u);
    for (const char* gone : {"MRW0=", "MRW3=", "MRH0=", "MROX2=", "MROY3=", "MRW4=", "MRH7="}) {
        EXPECT_EQ(CountStarting(lines, gone), 0) << gone;
    }
    for (int i = 0; i < Table().RowCount(); ++i) {
        const ControlBinding& row = Table().Row(i);
        if (!SettingsReloader::IsModel2Excluded(row.ctrlId)) continue;
        const std::string mnemonic = CommandTable::GetMnemonic(row.cmdId);
        if (mnemonic.empty()) continue;
        // A command shared with a row the model has may still appear for that row.
        bool sharedWithKeptRow = false;
        // This scans every row for each excluded row. The flag turns true if any row the model
        // keeps uses the same command.
        for (int j = 0; j < Table().RowCount(); ++j) {
            sharedWithKeptRow |= Table().Row(j).cmdId == row.cmdId &&
                                 !SettingsReloader::IsModel2Excluded(Table().Row(j).ctrlId);
        }
        if (!sharedWithKeptRow) {
            EXPECT_EQ(CountStarting(lines, mnemonic + "="), 0) << mnemonic;
        }
    }
}

// The file values come from the table, not the camera. TI is the third line, after EM and TM.
TEST_F(WriteTest, ValuesAreTheTableValuesAndSharedCommandsRepeatPerRow) {
    Start(0);
    Table().SetDataValue(ctl::kTriggerSource, 12);
    Table().SetDataValue(ctl::kBlackLevelAll, -133);
    ASSERT_TRUE(File().WriteAllData(PathOf("v.cam")));
    const Lines lines = FileLines(PathOf("v.cam"));
    EXPECT_EQ(lines[2], "TI=12");
    EXPECT_EQ(CountStarting(lines, "BL=-133"), 1);
    // MRMD appears three times, once for each row that shares the command.
    EXPECT_EQ(CountStarting(lines, "MRMD="), 3);
}

TEST_F(WriteTest, AnExistingFileIsReplacedWholeAndKeepsItsRights) {
    Start(0);
    const std::string path = PathOf("old.cam");
    // The old 20000-byte content must be gone, not just partly overwritten.
    WriteBytes(path, std::string(20000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(File().WriteShippingData(path));
    EXPECT_EQ(FileLines(path).size(), 210u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The 0640 rights set before the write survive it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing is left behind beside it.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir->Path())) {
        if (entry.path().filename() != "settings.conf") ++entries;
    }
    // Apart from settings.conf, only old.cam remains, so no side file is left in the folder.
    EXPECT_EQ(entries, 1);
}

// Writing through a symlink leaves the link as a link, and the target gets the 210 lines.
TEST_F(WriteTest, ALinkedFileIsWrittenThroughTheLink) {
    Start(0);
    const std::string real = PathOf("real.cam");
    const std::string link = PathOf("link.cam");
    WriteBytes(real, "old\r\n");
    fs::create_symlink(real, link);
    ASSERT_TRUE(File().WriteAllData(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileLines(real).size(), 210u);
}

// A path in a missing folder and a path that is a folder both fail with one warning each. The
// folder stays empty and the missing folder is not created.
TEST_F(WriteTest, AFileThatCannotBeOpenedIsReportedAndNothingIsWritten) {
    Start(0);
    fs::create_directory(dir->File("folder.cam"));
    const std::string cases[] = {PathOf("missing/a.cam"), PathOf("folder.cam")};
    for (const std::string& path : cases) {
        sink.Clear();
        EXPECT_FALSE(File().WriteAllData(path)) << path;
        ASSERT_EQ(sink.messages.size(), 1u) << path;
        EXPECT_EQ(sink.messages[0].text, path + "\nCouldn't open this file");
        EXPECT_EQ(sink.messages[0].caption, "File Open Error");
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
    }
    EXPECT_TRUE(fs::is_directory(dir->File("folder.cam")));
    EXPECT_TRUE(fs::is_empty(dir->File("folder.cam")));
    EXPECT_FALSE(fs::exists(dir->File("missing")));
}

}  // namespace
}  // namespace zz::test
