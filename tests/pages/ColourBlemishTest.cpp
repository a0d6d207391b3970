// The colour and blemish page against the simulated camera: the colour matrix, enhancer and
// threshold clamps, blemish detection, store and result, the compensation numbers, and the
// position lists read, written and cleared by index.
#include <string>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

// Uses the pages fixture unchanged; each test starts the simulated camera with a model number and
// optional preset answers.
class ColourBlemishTest : public PagesFixture {};

// Typed values are clamped to each field's range before they are sent. For example, 25 on the RR
// matrix field goes out as 20 and -30 as -20. The enhancer keeps to 0 to 10 and the white-red
// threshold to 1 to 100. Values inside the range pass unchanged.
TEST_F(ColourBlemishTest, MatrixEnhancerAndThresholdAreHeldInRangeAndSent) {
    const struct {
        int field;
        const char* typed;
        const char* sent;
    } cases[] = {
        {ctl::kColorMatrixRR, "25", "CMVRR=20"},
        {ctl::kColorMatrixRR, "-30", "CMVRR=-20"},
        {ctl::kColorMatrixBB, "7", "CMVBB=7"},
        {ctl::kColorEnhancerRed, "12", "CEVALR=10"},
        {ctl::kColorEnhancerRed, "-3", "CEVALR=0"},
        {ctl::kBlemishWhiteRedThreshold, "150", "BMTHWR=100"},
        {ctl::kBlemishWhiteRedThreshold, "0", "BMTHWR=1"},
        {ctl::kBlemishWhiteBlueThreshold, "42", "BMTHWB=42"},
    };
    Start(0);
    for (const auto& c : cases) {
        ClearSent();
        Type(c.field, c.typed);
        ASSERT_FALSE(Sent().empty()) << c.typed;
        EXPECT_EQ(Sent().front(), c.sent) << c.typed;
    }
    // The last enhancer case, -3, leaves the field showing its clamped 0, and the table holds the
    // threshold's clamped 1 from the "0" case.
    EXPECT_EQ(Control(ctl::kColorEnhancerRed).text, "0");
    EXPECT_EQ(Table().GetDataValue(ctl::kBlemishWhiteRedThreshold), 1);
}

// The camera holds vertical position 300 at index 7. Typing the index only stages it. The read
// button sends the index as typed, shows the answer and stores it as unchanged.
TEST_F(ColourBlemishTest, PositionReadSendsTheIndexAsTypedAndShowsTheAnswer) {
    Start(0, {"BMPYWG=7,300"});
    Type(ctl::kBlemishWhiteGreenIndex, "7");
    EXPECT_EQ(Sent(), Lines{});  // the index is staged
    Click(ctl::kBlemishWhiteGreenVerticalReadButton);
    EXPECT_EQ(Sent(), Lines{"BMPYWG?7"});
    EXPECT_EQ(Control(ctl::kBlemishWhiteGreenVertical).text, "300");
    EXPECT_EQ(Table().GetDataValue(ctl::kBlemishWhiteGreenVertical), 300);
    EXPECT_FALSE(Table().IsChanged(Table().FindRow(ctl::kBlemishWhiteGreenVertical)));
}

// The write joins index and position with a comma; reading back shows that the simulated camera
// kept 1200.
TEST_F(ColourBlemishTest, PositionWriteSendsIndexAndPosition) {
    Start(0);
    Type(ctl::kBlemishWhiteGreenIndex, "3");
    Type(ctl::kBlemishWhiteGreenHorizontal, "1200");
    Click(ctl::kBlemishWhiteGreenHorizontalWriteButton);
    EXPECT_EQ(Sent(), Lines{"BMPXWG=3,1200"});
    ClearSent();
    Click(ctl::kBlemishWhiteGreenHorizontalReadButton);
    EXPECT_EQ(Control(ctl::kBlemishWhiteGreenHorizontal).text, "1200");
}

// A blue clear sends the clear, then rereads both positions at the same index, which now show -1.
// A red clear sends the clear alone.
TEST_F(ColourBlemishTest, ClearRereadsGreenAndBlueButNotRed) {
    Start(0);
    Type(ctl::kBlemishWhiteBlueIndex, "5");
    Click(ctl::kBlemishWhiteBlueClearButton);
    EXPECT_EQ(Sent(), (Lines{"BMCLRB=5", "BMPXWB?5", "BMPYWB?5"}));
    EXPECT_EQ(Control(ctl::kBlemishWhiteBlueHorizontal).text, "-1");

    ClearSent();
    Type(ctl::kBlemishWhiteRedIndex, "5");
    Click(ctl::kBlemishWhiteRedClearButton);
    EXPECT_EQ(Sent(), Lines{"BMCLRR=5"});
}

// Each result code maps to its own text, and an unknown code such as 9 empties the field.
TEST_F(ColourBlemishTest, ResultTexts) {
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {{"BMR=4", "Error3 - Color level was unbalanced"},
                 {"BMR=0", "Idle"},
                 {"BMR=7", "Error6 - Timeout"},
                 {"BMR=9", ""}};
    Start(0);
    for (const auto& c : cases) {
        sim::Fault answer;
        answer.kind = sim::FaultKind::kError;
        answer.mnemonic = "BMR";
        answer.text = c.answer;
        port->Camera().SetFault(answer);
        // Presetting "stale" lets an expected empty text prove that the read rewrote the field.
        Context().SetText(ctl::kBlemishControlResult, "stale");
        Click(ctl::kBlemishControlResultReadButton);
        EXPECT_EQ(Control(ctl::kBlemishControlResult).text, c.text) << c.answer;
        port->Camera().ClearFaults();
    }
}

// Detect and store each send one command and report completion to the sink. The green threshold
// read button queries the compensation number and fills its field.
TEST_F(ColourBlemishTest, DetectStoreAndCompensationNumber) {
    Start(0);
    Click(ctl::kBlemishControlDetectButton);
    EXPECT_EQ(Sent(), Lines{"BMRCW=1"});
    EXPECT_TRUE(sink.Contains("Completed"));
    sink.Clear();
    ClearSent();
    Click(ctl::kBlemishControlStoreButton);
    EXPECT_EQ(Sent(), Lines{"BMS=1"});
    EXPECT_TRUE(sink.Contains("Completed"));

    ClearSent();
    Click(ctl::kBlemishWhiteGreenThresholdReadButton);
    EXPECT_EQ(Sent(), Lines{"BNUMG?"});
    EXPECT_NE(Control(ctl::kBlemishWhiteGreenCompensationNumber).text, "");

    // A refused detection says nothing of completion.
    sink.Clear();
    // When the camera answers the detection with ERR, no completion message is reported.
    sim::Fault refuse;
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "BMRCW";
    refuse.text = "ERR Busy";
    port->Camera().SetFault(refuse);
    Click(ctl::kBlemishControlDetectButton);
    EXPECT_FALSE(sink.Contains("Completed"));
}

// On model 1, the red horizontal position maximum is 1455 and the blue vertical maximum is 1087.
TEST_F(ColourBlemishTest, ModelOneLowersThePositionMaxima) {
    Start(1);
    int minValue = 0, maxValue = 0;
    ASSERT_TRUE(Table().GetMinMax(ctl::kBlemishWhiteRedHorizontal, minValue, maxValue));
    EXPECT_EQ(maxValue, 1455);
    ASSERT_TRUE(Table().GetMinMax(ctl::kBlemishWhiteBlueVertical, minValue, maxValue));
    EXPECT_EQ(maxValue, 1087);
}

}  // namespace
}  // namespace zz::test
