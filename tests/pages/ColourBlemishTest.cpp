// The colour and blemish page against the simulated camera: the colour matrix, enhancer and
// threshold clamps, blemish detection, store and result, the compensation numbers, and the
// position lists read, written and cleared by index.
#include <string>

#include "PagesFixture.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

class ColourBlemishTest : public PagesFixture {};

TEST_F(ColourBlemishTest, MatrixEnhancerAndThresholdAreHeldInRangeAndSent) {
    const struct {
        int field;
        const char* typed;
        const char* sent;
    } cases[] = {
        {2631, "25", "CMVRR=20"},  {2631, "-30", "CMVRR=-20"}, {2652, "7", "CMVBB=7"},
        {2655, "12", "CEVALR=10"}, {2655, "-3", "CEVALR=0"},   {1410, "150", "BMTHWR=100"},
        {1410, "0", "BMTHWR=1"},   {1445, "42", "BMTHWB=42"},
    };
    Start(0);
    for (const auto& c : cases) {
        ClearSent();
        Type(c.field, c.typed);
        ASSERT_FALSE(Sent().empty()) << c.typed;
        EXPECT_EQ(Sent().front(), c.sent) << c.typed;
    }
    EXPECT_EQ(Control(2655).text, "0");
    EXPECT_EQ(Table().GetDataValue(1410), 1);
}

TEST_F(ColourBlemishTest, PositionReadSendsTheIndexAsTypedAndShowsTheAnswer) {
    Start(0, {"BMPYWG=7,300"});
    Type(1423, "7");
    EXPECT_EQ(Sent(), Lines{});  // the index is staged
    Click(1517);
    EXPECT_EQ(Sent(), Lines{"BMPYWG?7"});
    EXPECT_EQ(Control(1441).text, "300");
    EXPECT_EQ(Table().GetDataValue(1441), 300);
    EXPECT_FALSE(Table().IsChanged(Table().FindRow(1441)));
}

TEST_F(ColourBlemishTest, PositionWriteSendsIndexAndPosition) {
    Start(0);
    Type(1423, "3");
    Type(1427, "1200");
    Click(1433);
    EXPECT_EQ(Sent(), Lines{"BMPXWG=3,1200"});
    ClearSent();
    Click(1515);
    EXPECT_EQ(Control(1427).text, "1200");
}

TEST_F(ColourBlemishTest, ClearRereadsGreenAndBlueButNotRed) {
    Start(0);
    Type(1456, "5");
    Click(2884);
    EXPECT_EQ(Sent(), (Lines{"BMCLRB=5", "BMPXWB?5", "BMPYWB?5"}));
    EXPECT_EQ(Control(1449).text, "-1");

    ClearSent();
    Type(1417, "5");
    Click(2882);
    EXPECT_EQ(Sent(), Lines{"BMCLRR=5"});
}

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
        Context().SetText(5167, "stale");
        Click(5166);
        EXPECT_EQ(Control(5167).text, c.text) << c.answer;
        port->Camera().ClearFaults();
    }
}

TEST_F(ColourBlemishTest, DetectStoreAndCompensationNumber) {
    Start(0);
    Click(1409);
    EXPECT_EQ(Sent(), Lines{"BMRCW=1"});
    EXPECT_TRUE(sink.Contains("Completed"));
    sink.Clear();
    ClearSent();
    Click(1413);
    EXPECT_EQ(Sent(), Lines{"BMS=1"});
    EXPECT_TRUE(sink.Contains("Completed"));

    ClearSent();
    Click(2585);
    EXPECT_EQ(Sent(), Lines{"BNUMG?"});
    EXPECT_NE(Control(2587).text, "");

    // A refused detection says nothing of completion.
    sink.Clear();
    sim::Fault refuse;
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "BMRCW";
    refuse.text = "ERR Busy";
    port->Camera().SetFault(refuse);
    Click(1409);
    EXPECT_FALSE(sink.Contains("Completed"));
}

TEST_F(ColourBlemishTest, ModelOneLowersThePositionMaxima) {
    Start(1);
    int minValue = 0, maxValue = 0;
    ASSERT_TRUE(Table().GetMinMax(1424, minValue, maxValue));
    EXPECT_EQ(maxValue, 1455);
    ASSERT_TRUE(Table().GetMinMax(1460, minValue, maxValue));
    EXPECT_EQ(maxValue, 1087);
}

}  // namespace
}  // namespace zz::test
