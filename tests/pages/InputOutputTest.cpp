// The input and output page against the simulated camera: the signal source lists with their
// codes, selection from a stored code, the counters and the temperature read-out.
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

constexpr int kLine1 = 1356, kLine8 = 5141, kNand0In2 = 2340, kNand0In1 = 2339;
constexpr int kNand1In1 = 2341, kNand1In2 = 2342, kPulseGenerator0 = 2345;
constexpr int kPulseGenerator2 = 2347, kPulseGenerator3 = 2348;
constexpr int kCounter0 = 2810, kCounter1 = 2815, kCounter2 = 2820;
constexpr int kCounter0Reset = 2811, kCounter0Read = 2814, kCounter0Value = 2812;
constexpr int kTemperatureGet = 1432, kTemperature = 1134;
constexpr int kSoftTrigger = 1882, kTriggerDelay = 1382;

class InputOutputTest : public PagesFixture {};

TEST_F(InputOutputTest, SignalListsSendTheChosenSignalsCode) {
    Start(0);
    const struct {
        int list;
        const char* entry;
        const char* sent;
        int code;
    } cases[] = {
        {kNand0In2, "Nand1Out", "ND0IN2=37", 37},
        {kNand1In1, "#17", "ND1IN1=36", 36},  // its last entry: the other gate
        {kLine8, "High", "LS8=42", 42},
        {kLine1, "FrameTriggerWait", "LS1=44", 44},
        {kLine1, "Line10", "LS1=29", 29},
        {kPulseGenerator2, "#3", "PGIN2=7", 7},
        {kPulseGenerator0, "#3", "PGIN0=8", 8},
        {kPulseGenerator3, "Nand1Out", "PGIN3=37", 37},
        {kCounter1, "ExposureStart", "CE1=2", 2},
        {kCounter1, "Off", "CE1=0", 0},
        {kCounter0, "FrameTrigger", "CE0=1", 1},
        {kCounter2, "SensorReadOut", "CE2=3", 3},
    };
    for (const auto& c : cases) {
        ClearSent();
        Choose(c.list, c.entry);
        EXPECT_EQ(Sent(), Lines{c.sent}) << c.entry;  // no read-back
        EXPECT_EQ(Table().GetDataValue(c.list), c.code) << c.entry;
        EXPECT_EQ(Table().GetSentValue(c.list), c.code) << c.entry;
    }
}

TEST_F(InputOutputTest, EachListHoldsItsOwnSignals) {
    Start(0);
    EXPECT_EQ(Entries(kLine8).size(), 21u);
    EXPECT_EQ(Entries(kNand0In1).size(), 18u);
    EXPECT_EQ(Entries(kNand0In1).back(), "Nand1Out");
    EXPECT_EQ(Entries(kNand1In2).back(), "Nand0Out");
    const std::vector<std::string> generator2 = Entries(kPulseGenerator2);
    EXPECT_EQ(generator2.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(generator2.begin() + 3, generator2.begin() + 6),
              (std::vector<std::string>{"PulseGenerator0", "PulseGenerator1", "PulseGenerator3"}));
    for (const std::string& entry : generator2) EXPECT_NE(entry, "PulseGenerator2");
}

TEST_F(InputOutputTest, StoredCodesSelectTheirEntry) {
    const struct {
        const char* stored;
        int list;
        const char* shown;
    } cases[] = {
        {"LS1=19", kLine1, "FrameActive"},  // not a line signal
        {"LS1=5", kLine1, "FVAL"},
        {"LS8=41", kLine8, "Low"},
        {"ND0IN1=36", kNand0In1, "Nand1Out"},
        {"ND0IN1=37", kNand0In1, "Nand1Out"},
        {"ND1IN2=37", kNand1In2, "Nand0Out"},
        {"PGIN3=9", kPulseGenerator3, "PulseGenerator2"},
        {"PGIN2=9", kPulseGenerator2, "FrameActive"},  // itself
    };
    for (const auto& c : cases) {
        Start(0, {c.stored});
        EXPECT_EQ(Selected(c.list), c.shown) << c.stored;
    }
}

TEST_F(InputOutputTest, UnansweredSignalIsKeptAsChosen) {
    Start(0);
    Silence("LS8");
    Choose(kLine8, "Low");
    EXPECT_EQ(Table().GetDataValue(kLine8), 41);
    EXPECT_EQ(Table().GetSentValue(kLine8), 41);
    EXPECT_EQ(Selected(kLine8), "Low");
}

TEST_F(InputOutputTest, CounterCountsResetsAndIsNeverWrittenBack) {
    Start(0);
    Choose(kCounter0, "FrameTrigger");
    Click(kSoftTrigger);
    Click(kSoftTrigger);
    ClearSent();
    Click(kCounter0Read);
    EXPECT_EQ(Sent(), Lines{"CV0?"});
    EXPECT_EQ(Control(kCounter0Value).text, "2");
    EXPECT_EQ(Table().GetDataValue(kCounter0Value), 2);

    // The next change of another control writes that control only.
    ClearSent();
    Type(kTriggerDelay, "10");
    for (const std::string& line : Sent()) EXPECT_EQ(line.rfind("CV0", 0), std::string::npos);

    ClearSent();
    Click(kCounter0Reset);
    EXPECT_EQ(Sent(), Lines{"CR0=1"});
    Click(kCounter0Read);
    EXPECT_EQ(Control(kCounter0Value).text, "0");
}

TEST_F(InputOutputTest, TemperatureInHundredthsOfADegree) {
    Start(0);
    const struct {
        int raw;
        const char* shown;
    } cases[] = {{5120, "40.00"}, {-256, "-2.00"}, {3233, "25.26"}, {0, "0.00"}};
    for (const auto& c : cases) {
        port->Camera().SetTemperature(c.raw);
        ClearSent();
        Click(kTemperatureGet);
        EXPECT_EQ(Sent(), Lines{"TMP0?"});
        EXPECT_EQ(Control(kTemperature).text, c.shown) << c.raw;
    }
    Silence("TMP0");
    Click(kTemperatureGet);
    EXPECT_EQ(Control(kTemperature).text, "0.00");
}

}  // namespace
}  // namespace zz::test
