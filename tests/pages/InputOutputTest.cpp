// The input and output page against the simulated camera: the signal source lists with their
// codes, selection from a stored code, the counters and the temperature read-out.
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

class InputOutputTest : public PagesFixture {};

TEST_F(InputOutputTest, SignalListsSendTheChosenSignalsCode) {
    Start(0);
    // The same text "#3" sends 7 from generator 2's list and 8 from generator 0's, so a code
    // belongs to its list's entry, not to the text.
    const struct {
        int list;
        const char* entry;
        const char* sent;
        int code;
    } cases[] = {
        {ctl::kNANDNand0In2Input, "Nand1Out", "ND0IN2=37", 37},
        {ctl::kNANDNand1In1Input, "#17", "ND1IN1=36", 36},  // its last entry: the other gate
        {ctl::kLineSourceLine8TTLOut2Source, "High", "LS8=42", 42},
        {ctl::kLineSourceLine1TTLOut1Source, "FrameTriggerWait", "LS1=44", 44},
        {ctl::kLineSourceLine1TTLOut1Source, "Line10", "LS1=29", 29},
        {ctl::kPulseGenerator2Source, "#3", "PGIN2=7", 7},
        {ctl::kPulseGenerator0Source, "#3", "PGIN0=8", 8},
        {ctl::kPulseGenerator3Source, "Nand1Out", "PGIN3=37", 37},
        {ctl::kCounter1Source, "ExposureStart", "CE1=2", 2},
        {ctl::kCounter1Source, "Off", "CE1=0", 0},
        {ctl::kCounter0Source, "FrameTrigger", "CE0=1", 1},
        {ctl::kCounter2Source, "SensorReadOut", "CE2=3", 3},
    };
    // Each choice sends exactly the entry's code with no read-back, and both the data and sent
    // values take that code.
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
    // Each list has its own entry count, and each gate's input list ends with the other gate's
    // output.
    EXPECT_EQ(Entries(ctl::kLineSourceLine8TTLOut2Source).size(), 21u);
    EXPECT_EQ(Entries(ctl::kNANDNand0In1Input).size(), 18u);
    EXPECT_EQ(Entries(ctl::kNANDNand0In1Input).back(), "Nand1Out");
    EXPECT_EQ(Entries(ctl::kNANDNand1In2Input).back(), "Nand0Out");
    const std::vector<std::string> generator2 = Entries(ctl::kPulseGenerator2Source);
    EXPECT_EQ(generator2.size(), 17u);
    // Generator 2's list skips itself: entries 3 to 5 are generators 0, 1 and 3.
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
        {"LS1=19", ctl::kLineSourceLine1TTLOut1Source, "FrameActive"},  // not a line signal
        {"LS1=5", ctl::kLineSourceLine1TTLOut1Source, "FVAL"},
        {"LS8=41", ctl::kLineSourceLine8TTLOut2Source, "Low"},
        {"ND0IN1=36", ctl::kNANDNand0In1Input, "Nand1Out"},
        {"ND0IN1=37", ctl::kNANDNand0In1Input, "Nand1Out"},
        {"ND1IN2=37", ctl::kNANDNand1In2Input, "Nand0Out"},
        {"PGIN3=9", ctl::kPulseGenerator3Source, "PulseGenerator2"},
        {"PGIN2=9", ctl::kPulseGenerator2Source, "FrameActive"},  // itself
    };
    // Each case restarts with the code stored before the reload, so the list is selected from the
    // camera's value; 36 and 37 both show Nand1Out in gate 0's list.
    for (const auto& c : cases) {
        Start(0, {c.stored});
        EXPECT_EQ(Selected(c.list), c.shown) << c.stored;
    }
}

TEST_F(InputOutputTest, UnansweredSignalIsKeptAsChosen) {
    Start(0);
    Silence("LS8");
    // With LS8 silenced the write goes unanswered, yet the choice stays selected with data and
    // sent value 41.
    Choose(ctl::kLineSourceLine8TTLOut2Source, "Low");
    EXPECT_EQ(Table().GetDataValue(ctl::kLineSourceLine8TTLOut2Source), 41);
    EXPECT_EQ(Table().GetSentValue(ctl::kLineSourceLine8TTLOut2Source), 41);
    EXPECT_EQ(Selected(ctl::kLineSourceLine8TTLOut2Source), "Low");
}

TEST_F(InputOutputTest, CounterCountsResetsAndIsNeverWrittenBack) {
    Start(0);
    Choose(ctl::kCounter0Source, "FrameTrigger");
    // Two soft triggers with FrameTrigger as the source make the counter read 2.
    Click(ctl::kTriggerSoftTriggerButton);
    Click(ctl::kTriggerSoftTriggerButton);
    ClearSent();
    Click(ctl::kCounter0ReadButton);
    EXPECT_EQ(Sent(), Lines{"CV0?"});
    EXPECT_EQ(Control(ctl::kCounter0Value).text, "2");
    EXPECT_EQ(Table().GetDataValue(ctl::kCounter0Value), 2);

    // The next change of another control writes that control only.
    ClearSent();
    Type(ctl::kTriggerDelay, "10");
    // The read-only counter value is never among the lines sent.
    for (const std::string& line : Sent()) EXPECT_EQ(line.rfind("CV0", 0), std::string::npos);

    ClearSent();
    // Reset writes CR0=1, and the next read gives 0.
    Click(ctl::kCounter0ResetButton);
    EXPECT_EQ(Sent(), Lines{"CR0=1"});
    Click(ctl::kCounter0ReadButton);
    EXPECT_EQ(Control(ctl::kCounter0Value).text, "0");
}

TEST_F(InputOutputTest, TemperatureInHundredthsOfADegree) {
    Start(0);
    const struct {
        int raw;
        const char* shown;
    } cases[] = {{5120, "40.00"}, {-256, "-2.00"}, {3233, "25.26"}, {0, "0.00"}};
    // The expected texts match raw / 128 to two places: 5120/128 = 40.00, 3233/128 = 25.2578 gives
    // 25.26, and −256 gives −2.00.
    for (const auto& c : cases) {
        port->Camera().SetTemperature(c.raw);
        ClearSent();
        Click(ctl::kTemperatureGetButton);
        EXPECT_EQ(Sent(), Lines{"TMP0?"});
        EXPECT_EQ(Control(ctl::kTemperatureC).text, c.shown) << c.raw;
    }
    Silence("TMP0");
    // With TMP0 silenced the read leaves 0.00, the same text the last answered case showed.
    Click(ctl::kTemperatureGetButton);
    EXPECT_EQ(Control(ctl::kTemperatureC).text, "0.00");
}

}  // namespace
}  // namespace zz::test
