// The sequencer and multi-ROI page against the simulated camera: the indexed entry read and
// write, the staged entry adjustments and fit checks, the entry binning change, the sequencer and
// multi-ROI modes excluding each other, and what the model decides.
#include <algorithm>
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

constexpr int kEntryIndex = 2779, kEntryIndexSpin = 2780;
constexpr int kBinningH = 2797, kBinningV = 2798;
constexpr int kWidth = 2785, kWidthSpin = 2786, kHeight = 2787, kHeightSpin = 2788;
constexpr int kOffsetX = 2789, kOffsetXSpin = 2790, kOffsetY = 2791;
constexpr int kAnalogAll = 2793, kAnalogGreen = 2918, kWrite = 2806;
constexpr int kSequencerMode = 2901, kSequencerType = 2902, kReset = 2571, kMultiRoiMode = 5174;
constexpr int kIndividualGain = 2542;

// The reads of entry n, in the order the page asks for them.
Lines EntryReads(int n, bool supportedModel = true) {
    auto at = [n](const char* mnemonic) { return std::string(mnemonic) + std::to_string(n) + "?"; };
    Lines reads = {at("SQF"), at("SQNI")};
    if (supportedModel) reads.insert(reads.end(), {at("SQHB"), at("SQVB")});
    for (const char* m : {"SQW", "SQH", "SQOX", "SQOY", "SQGA", "SQPE", "SQPER", "SQPEG", "SQPEB",
                          "SQLUT", "SQBL"}) {
        reads.push_back(at(m));
    }
    if (supportedModel) reads.insert(reads.end(), {at("SQGR"), at("SQGG"), at("SQGB")});
    return reads;
}

bool StartsWithAny(const Lines& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

class SequencerMultiRoiTest : public PagesFixture {};

TEST_F(SequencerMultiRoiTest, TypedIndexIsHeldInRangeAndTheEntryRead) {
    const struct {
        const char* typed;
        int index;
    } cases[] = {{"0", 1}, {"500", 128}, {"7", 7}};
    Start(0, {"SQF128=9", "SQF7=4"});
    for (const auto& c : cases) {
        ClearSent();
        Type(kEntryIndex, c.typed);
        EXPECT_EQ(Control(kEntryIndex).text, std::to_string(c.index)) << c.typed;
        EXPECT_EQ(Sent(), EntryReads(c.index)) << c.typed;
    }
    EXPECT_EQ(Control(2781).text, "4");  // entry 7's frame count
    EXPECT_EQ(Table().GetDataValue(2781), 4);
}

TEST_F(SequencerMultiRoiTest, SpinningTheIndexReadsTheNewEntry) {
    Start(0, {"SQNI2=5"});
    Type(kEntryIndex, "1");
    ClearSent();
    Spin(kEntryIndexSpin, 1);
    EXPECT_EQ(Control(kEntryIndex).text, "2");
    EXPECT_EQ(Sent(), EntryReads(2));
    EXPECT_EQ(Control(2783).text, "5");
}

TEST_F(SequencerMultiRoiTest, ReconnectionReadsEntryOne) {
    Start(0, {"SQF1=6"});
    Type(kEntryIndex, "9");
    Model().SetRange(kEntryIndexSpin, 1, 32);
    ClearSent();
    Reloader().ReconnectRefresh();
    const Lines sent = Sent();
    const Lines entry = EntryReads(1);
    EXPECT_NE(std::search(sent.begin(), sent.end(), entry.begin(), entry.end()), sent.end());
    EXPECT_EQ(Control(kEntryIndexSpin).rangeMax, 128);
    EXPECT_EQ(Control(2781).text, "6");
    // Reading an entry re-ranges the page's spinners; the index keeps every entry.
    Type(kEntryIndex, "40");
    EXPECT_EQ(Control(kEntryIndexSpin).rangeMax, 128);
    Spin(kEntryIndexSpin, 1);
    EXPECT_EQ(Control(kEntryIndex).text, "41");
}

TEST_F(SequencerMultiRoiTest, NothingIsReadBeforeTheFirstConnection) {
    Start(0);
    Session().state.connected = false;
    Type(kEntryIndex, "3");
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, WidthStepsByTheEntryBinningWithoutSending) {
    Start(0);
    Type(kWidth, "1000");
    EXPECT_EQ(Control(kWidth).text, "992");
    EXPECT_EQ(Sent(), Lines{});

    Choose(kBinningH, "2");
    Type(kWidth, "1000");
    EXPECT_EQ(Control(kWidth).text, "1000");
    // The lower end of the width halves with the binning.
    EXPECT_EQ(Control(kWidthSpin).rangeMin, 48);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, WidthPastTheBinnedSensorIsCutToFit) {
    // Model 1: 1456 wide, 728 when binned by 2.
    Start(1, {"SQHB1=2", "SQW1=200", "SQOX1=400"});
    ASSERT_EQ(Control(kOffsetX).text, "400");
    ASSERT_EQ(Selected(kBinningH), "2");
    Type(kWidth, "400");
    EXPECT_EQ(Control(kWidth).text, "328");
    EXPECT_EQ(Control(kWidthSpin).position, 328);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, FittingRegionNarrowsThePartnersSpinner) {
    Start(0);  // 2464 x 2056
    Type(kWidth, "1000");
    EXPECT_EQ(Control(kOffsetXSpin).rangeMax, 2464 - 992);
    Type(kOffsetX, "100");
    EXPECT_EQ(Control(kOffsetX).text, "96");
    EXPECT_EQ(Control(kWidthSpin).rangeMax, 2464 - 96);
    Type(kHeight, "1001");
    EXPECT_EQ(Control(kHeight).text, "1000");
    EXPECT_EQ(Control(2792).rangeMax, 2056 - 1000);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, HeightAndOffsetYPastTheSensorAreCutToFit) {
    Start(0, {"SQH1=1000", "SQOY1=1000"});  // 2056 high
    Type(kHeight, "1201");                  // even 1200; 1200 + 1000 > 2056
    EXPECT_EQ(Control(kHeight).text, "1056");
    EXPECT_EQ(Control(kHeightSpin).position, 1056);
    Type(kOffsetY, "1500");  // 1500 + 1056 > 2056
    EXPECT_EQ(Control(kOffsetY).text, "1000");
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SequencerMultiRoiTest, VerticalBinningHalvesHeightAndOffsetY) {
    Start(0);
    Type(kHeight, "1000");
    Type(kOffsetY, "200");
    Choose(kBinningV, "2");
    EXPECT_EQ(Control(kHeight).text, "500");
    EXPECT_EQ(Control(kOffsetY).text, "100");
    // The entry's exposure floor rises with the binning.
    EXPECT_EQ(Control(2796).rangeMin, 3);
    EXPECT_EQ(Sent(), Lines{});

    Choose(kBinningV, "1");
    EXPECT_EQ(Control(kHeight).text, "1000");
    EXPECT_EQ(Control(kOffsetY).text, "200");
}

TEST_F(SequencerMultiRoiTest, WriteSendsEveryFieldInOrderThenReadsTheEntryBack) {
    Start(0);
    Type(kEntryIndex, "5");
    Type(2781, "3");  // frame count
    Type(kWidth, "1024");
    ClearSent();
    Click(kWrite);
    const Lines sets = {"SQF5=3",       "SQNI5=1",      "SQHB5=1",      "SQVB5=1",   "SQW5=1024",
                        "SQH5=2056",    "SQOX5=0",      "SQOY5=0",      "SQGA5=100", "SQPE5=18000",
                        "SQPER5=18000", "SQPEG5=18000", "SQPEB5=18000", "SQLUT5=0",  "SQBL5=0",
                        "SQGR5=100",    "SQGB5=100"};
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), sets.size());
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + sets.size()), sets);
    EXPECT_EQ(Lines(sent.begin() + sets.size(), sent.end()), EntryReads(5));
    EXPECT_EQ(Control(kWidth).text, "1024");
}

TEST_F(SequencerMultiRoiTest, IndividualGainWritesGreenInsteadOfAllAndShowsAllAsNeutral) {
    Start(0, {"SQGA1=300"});
    Choose(kIndividualGain, "On");
    Type(kEntryIndex, "1");
    EXPECT_EQ(Control(kAnalogAll).text, "100");
    Type(kAnalogGreen, "700");
    ClearSent();
    Click(kWrite);
    EXPECT_FALSE(StartsWithAny(Sent(), "SQGA1=")) << Sent().size();
    EXPECT_TRUE(WasSent("SQGG1=700"));
    EXPECT_EQ(Control(kAnalogAll).text, "100");
    EXPECT_EQ(Control(kAnalogGreen).text, "700");
}

TEST_F(SequencerMultiRoiTest, EmptyRegionSizesAreNotWritten) {
    // A camera that answers an entry without a size shows 0 in both fields.
    Start(0, {}, false);
    for (const char* field : {"SQW1", "SQH1"}) {
        sim::Fault answer;
        answer.kind = sim::FaultKind::kError;
        answer.mnemonic = field;
        answer.text = std::string(field) + "=0";
        port->Camera().SetFault(answer);
    }
    Reloader().ReloadAll();
    port->Camera().ClearFaults();
    ClearSent();
    ASSERT_EQ(Control(kWidth).text, "0");
    ASSERT_EQ(Control(kHeight).text, "0");
    Click(kWrite);
    EXPECT_FALSE(StartsWithAny(Sent(), "SQW1="));
    EXPECT_FALSE(StartsWithAny(Sent(), "SQH1="));
    EXPECT_TRUE(WasSent("SQOX1=0"));
}

TEST_F(SequencerMultiRoiTest, UnsupportedModelSkipsBinningAndColourGainReads) {
    Start(3);
    Type(kEntryIndex, "2");
    EXPECT_EQ(Sent(), EntryReads(2, false));
    ClearSent();
    Click(kWrite);
    EXPECT_FALSE(StartsWithAny(Sent(), "SQHB2="));
    EXPECT_FALSE(StartsWithAny(Sent(), "SQVB2="));
    EXPECT_TRUE(StartsWithAny(Sent(), "SQGR2="));
    EXPECT_TRUE(StartsWithAny(Sent(), "SQGB2="));
}

TEST_F(SequencerMultiRoiTest, SequencerAndMultiRoiModesExcludeEachOther) {
    Start(0);
    ASSERT_TRUE(Control(kMultiRoiMode).enabled);
    EXPECT_FALSE(Control(kReset).enabled);

    Choose(kSequencerMode, "On");
    EXPECT_EQ(Sent(), Lines{"SQM=1"});
    EXPECT_FALSE(Control(kMultiRoiMode).enabled);
    EXPECT_TRUE(Control(kReset).enabled);

    Choose(kSequencerMode, "Off");
    EXPECT_TRUE(Control(kMultiRoiMode).enabled);
    EXPECT_FALSE(Control(kReset).enabled);

    ClearSent();
    Choose(kMultiRoiMode, "On");
    EXPECT_TRUE(WasSent("MRMD=1"));
    EXPECT_FALSE(Control(kSequencerMode).enabled);
    Choose(kMultiRoiMode, "Off");
    EXPECT_TRUE(Control(kSequencerMode).enabled);
}

TEST_F(SequencerMultiRoiTest, ReloadKeepsTheModesExclusive) {
    Start(0, {"SQM=1"});
    EXPECT_EQ(Selected(kSequencerMode), "On");
    EXPECT_FALSE(Control(kMultiRoiMode).enabled);
    EXPECT_TRUE(Control(kReset).enabled);
}

TEST_F(SequencerMultiRoiTest, TypeActiveIndexAndReset) {
    Start(0);
    Choose(kSequencerType, "CommandSequencerMode");
    EXPECT_EQ(Sent(), Lines{"SQSEL=1"});
    ClearSent();
    Click(2569);
    EXPECT_EQ(Sent(), Lines{"SQIDX?"});
    EXPECT_FALSE(Control(2570).text.empty());
    Choose(kSequencerMode, "On");
    ClearSent();
    Click(kReset);
    EXPECT_EQ(Sent(), Lines{"SQRST=0"});
}

TEST_F(SequencerMultiRoiTest, FirstTwoRoiColumnsOnlyForTheFirstModel) {
    const struct {
        int model;
        bool enabled;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        Start(c.model);
        for (int id : {2712, 2713, 2720, 2738, 2739}) {
            EXPECT_EQ(Control(id).enabled, c.enabled) << "model " << c.model << " id " << id;
        }
        EXPECT_TRUE(Control(2744).enabled) << c.model;  // "Index 5" stays
    }
}

}  // namespace
}  // namespace zz::test
