// The sequencer and multi-ROI page against the simulated camera: the indexed entry read and
// write, the staged entry adjustments and fit checks, the entry binning change, the sequencer and
// multi-ROI modes excluding each other, and what the model decides.
#include <algorithm>
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

// The reads of entry n, in the order the page asks for them.
Lines EntryReads(int n, bool supportedModel = true) {
    // Builds one read line per mnemonic for entry n; for example, with n = 2 the call at("SQW")
    // gives "SQW2?".
    auto at = [n](const char* mnemonic) { return std::string(mnemonic) + std::to_string(n) + "?"; };
    // The two reads that every model gets come first. A supported model asks 18 reads in all and
    // an unsupported one asks 13, which is the exact list later tests compare Sent() against.
    Lines reads = {at("SQF"), at("SQNI")};
    // The binning reads sit between the next-index read and the region reads, so leaving them out
    // for an unsupported model shifts nothing else in the order.
    if (supportedModel) reads.insert(reads.end(), {at("SQHB"), at("SQVB")});
    for (const char* m : {"SQW", "SQH", "SQOX", "SQOY", "SQGA", "SQPE", "SQPER", "SQPEG", "SQPEB",
                          "SQLUT", "SQBL"}) {
        reads.push_back(at(m));
    }
    // The three colour-gain reads close the list, and only on a supported model.
    if (supportedModel) reads.insert(reads.end(), {at("SQGR"), at("SQGG"), at("SQGB")});
    return reads;
}

// rfind(prefix, 0) == 0 is a prefix test. It lets a test say that no line such as "SQGA1=" went
// out, whatever value followed it. An empty list gives false.
bool StartsWithAny(const Lines& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

class SequencerMultiRoiTest : public PagesFixture {};

// Each typed index is clamped to 1 ... 128: "0" shows 1, "500" shows 128 and "7" stays 7. The
// index the field ends on is the entry that is read.
TEST_F(SequencerMultiRoiTest, TypedIndexIsHeldInRangeAndTheEntryRead) {
    const struct {
        const char* typed;
        int index;
    } cases[] = {{"0", 1}, {"500", 128}, {"7", 7}};
    // Only entries 128 and 7 get a frame count on the camera, so the last read (entry 7) can be
    // told apart by its "4".
    Start(0, {"SQF128=9", "SQF7=4"});
    for (const auto& c : cases) {
        ClearSent();
        Type(ctl::kSequencerSettingsIndex, c.typed);
        EXPECT_EQ(Control(ctl::kSequencerSettingsIndex).text, std::to_string(c.index)) << c.typed;
        // The clamped index, not the typed text, names the entry whose reads go out, and exactly
        // those reads, with nothing else.
        EXPECT_EQ(Sent(), EntryReads(c.index)) << c.typed;
    }
    EXPECT_EQ(Control(ctl::kSequencerSettingsFrameCount).text, "4");  // entry 7's frame count
    EXPECT_EQ(Table().GetDataValue(ctl::kSequencerSettingsFrameCount), 4);
}

// The camera gives entry 2 a next index of 5. Showing "5" proves the spin from 1 to 2 read entry 2
// and not entry 1.
TEST_F(SequencerMultiRoiTest, SpinningTheIndexReadsTheNewEntry) {
    Start(0, {"SQNI2=5"});
    Type(ctl::kSequencerSettingsIndex, "1");
    ClearSent();
    Spin(ctl::kSequencerSettingsIndexSpin, 1);
    EXPECT_EQ(Control(ctl::kSequencerSettingsIndex).text, "2");
    EXPECT_EQ(Sent(), EntryReads(2));
    EXPECT_EQ(Control(ctl::kSequencerSettingsNextIndex).text, "5");
}

TEST_F(SequencerMultiRoiTest, ReconnectionReadsEntryOne) {
    Start(0, {"SQF1=6"});
    Type(ctl::kSequencerSettingsIndex, "9");
    // The spinner is narrowed to 32 so that the later check of 128 shows the reconnect put the
    // full range back.
    Model().SetRange(ctl::kSequencerSettingsIndexSpin, 1, 32);
    ClearSent();
    Reloader().ReconnectRefresh();
    const Lines sent = Sent();
    const Lines entry = EntryReads(1);
    // std::search needs entry 1's reads as one unbroken run inside everything the reconnect sent.
    // Entry 9, the index typed before, must not be the one read.
    EXPECT_NE(std::search(sent.begin(), sent.end(), entry.begin(), entry.end()), sent.end());
    EXPECT_EQ(Control(ctl::kSequencerSettingsIndexSpin).rangeMax, 128);
    // "6" comes from SQF1=6 and confirms that entry 1's values reached the page.
    EXPECT_EQ(Control(ctl::kSequencerSettingsFrameCount).text, "6");
    // Reading an entry re-ranges the page's spinners; the index keeps every entry.
    Type(ctl::kSequencerSettingsIndex, "40");
    EXPECT_EQ(Control(ctl::kSequencerSettingsIndexSpin).rangeMax, 128);
    Spin(ctl::kSequencerSettingsIndexSpin, 1);
    EXPECT_EQ(Control(ctl::kSequencerSettingsIndex).text, "41");
}

// The fixture starts connected. Clearing the flag afterwards makes typing an index ask the camera
// nothing.
TEST_F(SequencerMultiRoiTest, NothingIsReadBeforeTheFirstConnection) {
    Start(0);
    Session().state.connected = false;
    Type(ctl::kSequencerSettingsIndex, "3");
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, WidthStepsByTheEntryBinningWithoutSending) {
    Start(0);
    // Unbinned, the typed 1000 is cut down to 992. Width edits are staged in the page and not sent
    // until Write.
    Type(ctl::kSequencerSettingsWidth, "1000");
    EXPECT_EQ(Control(ctl::kSequencerSettingsWidth).text, "992");
    EXPECT_EQ(Sent(), Lines{});

    Choose(ctl::kSequencerSettingsBinningH, "2");
    Type(ctl::kSequencerSettingsWidth, "1000");
    // With horizontal binning 2 the same 1000 is kept as typed.
    EXPECT_EQ(Control(ctl::kSequencerSettingsWidth).text, "1000");
    // The lower end of the width halves with the binning.
    EXPECT_EQ(Control(ctl::kSequencerSettingsWidthSpin).rangeMin, 48);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, WidthPastTheBinnedSensorIsCutToFit) {
    // Model 1: 1456 wide, 728 when binned by 2.
    Start(1, {"SQHB1=2", "SQW1=200", "SQOX1=400"});
    ASSERT_EQ(Control(ctl::kSequencerSettingsOffsetX).text, "400");
    ASSERT_EQ(Selected(ctl::kSequencerSettingsBinningH), "2");
    // Offset 400 plus the typed width 400 is 800, which is past the binned 728. The width is cut
    // to 728 - 400 = 328, and the spinner position follows the field.
    Type(ctl::kSequencerSettingsWidth, "400");
    EXPECT_EQ(Control(ctl::kSequencerSettingsWidth).text, "328");
    EXPECT_EQ(Control(ctl::kSequencerSettingsWidthSpin).position, 328);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, FittingRegionNarrowsThePartnersSpinner) {
    Start(0);  // 2464 x 2056
    // 1000 becomes 992, so the offset-X spinner may go up to 2464 - 992 = 1472.
    Type(ctl::kSequencerSettingsWidth, "1000");
    EXPECT_EQ(Control(ctl::kSequencerSettingsOffsetXSpin).rangeMax, 2464 - 992);
    // 100 becomes 96, so the width spinner may go up to 2464 - 96 = 2368.
    Type(ctl::kSequencerSettingsOffsetX, "100");
    EXPECT_EQ(Control(ctl::kSequencerSettingsOffsetX).text, "96");
    EXPECT_EQ(Control(ctl::kSequencerSettingsWidthSpin).rangeMax, 2464 - 96);
    // The odd height 1001 becomes 1000, which leaves 2056 - 1000 = 1056 for the offset Y.
    Type(ctl::kSequencerSettingsHeight, "1001");
    EXPECT_EQ(Control(ctl::kSequencerSettingsHeight).text, "1000");
    EXPECT_EQ(Control(ctl::kSequencerSettingsOffsetYSpin).rangeMax, 2056 - 1000);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, HeightAndOffsetYPastTheSensorAreCutToFit) {
    Start(0, {"SQH1=1000", "SQOY1=1000"});  // 2056 high
    Type(ctl::kSequencerSettingsHeight, "1201");  // even 1200; 1200 + 1000 > 2056
    // 1200 + 1000 is past 2056, so the height is cut to 2056 - 1000 = 1056.
    EXPECT_EQ(Control(ctl::kSequencerSettingsHeight).text, "1056");
    EXPECT_EQ(Control(ctl::kSequencerSettingsHeightSpin).position, 1056);
    Type(ctl::kSequencerSettingsOffsetY, "1500");  // 1500 + 1056 > 2056
    // The offset is cut to 2056 - 1056 = 1000, so the region still ends at the sensor's edge.
    EXPECT_EQ(Control(ctl::kSequencerSettingsOffsetY).text, "1000");
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, VerticalBinningHalvesHeightAndOffsetY) {
    Start(0);
    Type(ctl::kSequencerSettingsHeight, "1000");
    Type(ctl::kSequencerSettingsOffsetY, "200");
    Choose(ctl::kSequencerSettingsBinningV, "2");
    EXPECT_EQ(Control(ctl::kSequencerSettingsHeight).text, "500");
    EXPECT_EQ(Control(ctl::kSequencerSettingsOffsetY).text, "100");
    // The entry's exposure floor rises with the binning.
    EXPECT_EQ(Control(ctl::kSequencerSettingsCommonExposureTimeSpin).rangeMin, 3);
    EXPECT_EQ(Sent(), Lines{});

    // Going back to binning 1 doubles both values again, 500 to 1000 and 100 to 200. Nothing is
    // lost between the two changes.
    Choose(ctl::kSequencerSettingsBinningV, "1");
    EXPECT_EQ(Control(ctl::kSequencerSettingsHeight).text, "1000");
    EXPECT_EQ(Control(ctl::kSequencerSettingsOffsetY).text, "200");
}

TEST_F(SequencerMultiRoiTest, WriteSendsEveryFieldInOrderThenReadsTheEntryBack) {
    Start(0);
    Type(ctl::kSequencerSettingsIndex, "5");
    Type(ctl::kSequencerSettingsFrameCount, "3");  // frame count
    Type(ctl::kSequencerSettingsWidth, "1024");
    ClearSent();
    Click(ctl::kSequencerSettingsWriteButton);
    // These are the set lines in the exact order Write sends them. There is no SQGG5 here, because
    // individual gain is off and the all-gain SQGA5 is written instead. The width 1024 and frame
    // count 3 come from the typed fields; the other values are what the simulated camera held.
    const Lines sets = {"SQF5=3",       "SQNI5=1",      "SQHB5=1",      "SQVB5=1",   "SQW5=1024",
                        "SQH5=2056",    "SQOX5=0",      "SQOY5=0",      "SQGA5=100", "SQPE5=18000",
                        "SQPER5=18000", "SQPEG5=18000", "SQPEB5=18000", "SQLUT5=0",  "SQBL5=0",
                        "SQGR5=100",    "SQGB5=100"};
    const Lines sent = Sent();
    // This guard keeps the two slices below inside the sent lines.
    ASSERT_GE(sent.size(), sets.size());
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + sets.size()), sets);
    // After the sets, the same entry is read back with the usual read order.
    EXPECT_EQ(Lines(sent.begin() + sets.size(), sent.end()), EntryReads(5));
    EXPECT_EQ(Control(ctl::kSequencerSettingsWidth).text, "1024");
}

TEST_F(SequencerMultiRoiTest, IndividualGainWritesGreenInsteadOfAllAndShowsAllAsNeutral) {
    Start(0, {"SQGA1=300"});
    Choose(ctl::kGainIndividualMode, "On");
    Type(ctl::kSequencerSettingsIndex, "1");
    // The camera holds SQGA1=300, yet with individual gain on, the all-gain field shows 100 after
    // the entry read.
    EXPECT_EQ(Control(ctl::kSequencerSettingsAnalogAllGain).text, "100");
    Type(ctl::kSequencerSettingsAnalogGreenGain, "700");
    ClearSent();
    Click(ctl::kSequencerSettingsWriteButton);
    // Sent().size() in the message shows how much went out if the check fails.
    EXPECT_FALSE(StartsWithAny(Sent(), "SQGA1=")) << Sent().size();
    EXPECT_TRUE(WasSent("SQGG1=700"));
    EXPECT_EQ(Control(ctl::kSequencerSettingsAnalogAllGain).text, "100");
    EXPECT_EQ(Control(ctl::kSequencerSettingsAnalogGreenGain).text, "700");
}

TEST_F(SequencerMultiRoiTest, EmptyRegionSizesAreNotWritten) {
    // A camera that answers an entry without a size shows 0 in both fields.
    Start(0, {}, false);
    for (const char* field : {"SQW1", "SQH1"}) {
        sim::Fault answer;
        answer.kind = sim::FaultKind::kError;
        answer.mnemonic = field;
        // The camera answers each size read with a value of 0, and the reload puts that 0 into
        // both fields.
        answer.text = std::string(field) + "=0";
        port->Camera().SetFault(answer);
    }
    Reloader().ReloadAll();
    // The faults are cleared before Write, so the write itself meets a normal camera.
    port->Camera().ClearFaults();
    ClearSent();
    ASSERT_EQ(Control(ctl::kSequencerSettingsWidth).text, "0");
    ASSERT_EQ(Control(ctl::kSequencerSettingsHeight).text, "0");
    Click(ctl::kSequencerSettingsWriteButton);
    EXPECT_FALSE(StartsWithAny(Sent(), "SQW1="));
    EXPECT_FALSE(StartsWithAny(Sent(), "SQH1="));
    // Only the empty sizes are skipped. The rest of the entry, here the offset X, is still
    // written.
    EXPECT_TRUE(WasSent("SQOX1=0"));
}

TEST_F(SequencerMultiRoiTest, UnsupportedModelSkipsBinningAndColourGainReads) {
    // Model 3 is the unsupported case that EntryReads(..., false) describes.
    Start(3);
    Type(ctl::kSequencerSettingsIndex, "2");
    EXPECT_EQ(Sent(), EntryReads(2, false));
    ClearSent();
    Click(ctl::kSequencerSettingsWriteButton);
    EXPECT_FALSE(StartsWithAny(Sent(), "SQHB2="));
    EXPECT_FALSE(StartsWithAny(Sent(), "SQVB2="));
    // The write keeps the red and blue gains even though the reads left the colour gains out.
    EXPECT_TRUE(StartsWithAny(Sent(), "SQGR2="));
    EXPECT_TRUE(StartsWithAny(Sent(), "SQGB2="));
}

TEST_F(SequencerMultiRoiTest, SequencerAndMultiRoiModesExcludeEachOther) {
    Start(0);
    ASSERT_TRUE(Control(ctl::kMultiROIMode).enabled);
    EXPECT_FALSE(Control(ctl::kSequencerControlResetButton).enabled);

    Choose(ctl::kSequencerControlMode, "On");
    // Turning the sequencer on sends exactly its mode line, with no reads after it.
    EXPECT_EQ(Sent(), Lines{"SQM=1"});
    EXPECT_FALSE(Control(ctl::kMultiROIMode).enabled);
    EXPECT_TRUE(Control(ctl::kSequencerControlResetButton).enabled);

    Choose(ctl::kSequencerControlMode, "Off");
    EXPECT_TRUE(Control(ctl::kMultiROIMode).enabled);
    EXPECT_FALSE(Control(ctl::kSequencerControlResetButton).enabled);

    ClearSent();
    Choose(ctl::kMultiROIMode, "On");
    // WasSent is used because choosing multi-ROI may send more than this one line.
    EXPECT_TRUE(WasSent("MRMD=1"));
    EXPECT_FALSE(Control(ctl::kSequencerControlMode).enabled);
    Choose(ctl::kMultiROIMode, "Off");
    EXPECT_TRUE(Control(ctl::kSequencerControlMode).enabled);
}

TEST_F(SequencerMultiRoiTest, ReloadKeepsTheModesExclusive) {
    // The same exclusion rule is applied when the start-up reload reads the sequencer as on.
    Start(0, {"SQM=1"});
    EXPECT_EQ(Selected(ctl::kSequencerControlMode), "On");
    EXPECT_FALSE(Control(ctl::kMultiROIMode).enabled);
    EXPECT_TRUE(Control(ctl::kSequencerControlResetButton).enabled);
}

TEST_F(SequencerMultiRoiTest, TypeActiveIndexAndReset) {
    Start(0);
    Choose(ctl::kSequencerControlType, "CommandSequencerMode");
    EXPECT_EQ(Sent(), Lines{"SQSEL=1"});
    ClearSent();
    Click(ctl::kSequencerControlReadActiveIndexButton);
    EXPECT_EQ(Sent(), Lines{"SQIDX?"});
    EXPECT_FALSE(Control(ctl::kSequencerControlActiveIndex).text.empty());
    // The reset button is only enabled while the sequencer mode is On, so the mode is switched on
    // before the click.
    Choose(ctl::kSequencerControlMode, "On");
    ClearSent();
    Click(ctl::kSequencerControlResetButton);
    EXPECT_EQ(Sent(), Lines{"SQRST=0"});
}

TEST_F(SequencerMultiRoiTest, FirstTwoRoiColumnsOnlyForTheFirstModel) {
    const struct {
        int model;
        bool enabled;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        Start(c.model);
        for (int id :
             {ctl::kMultiROIWidthIndex1, ctl::kMultiROIWidthIndex1Spin, ctl::kMultiROIHeightIndex1,
              ctl::kMultiROIOffsetYIndex2, ctl::kMultiROIOffsetYIndex2Spin}) {
            EXPECT_EQ(Control(id).enabled, c.enabled) << "model " << c.model << " id " << id;
        }
        // Only the listed index 1 and index 2 columns depend on the model. The index 5 column is
        // enabled on both models.
        EXPECT_TRUE(Control(ctl::kMultiROIWidthIndex5).enabled) << c.model;  // "Index 5" stays
    }
}

}  // namespace
}  // namespace zz::test
