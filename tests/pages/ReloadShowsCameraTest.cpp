// After the start-up reload every coded list shows what the camera holds: the simulated camera
// gets a non-default value per case before the tool connects.
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

using ReloadShowsCameraTest = PagesFixture;

struct Shown {
    const char* cameraLine;  // set on the camera before the tool starts
    int list;
    int entry;  // the index the list selects afterwards
};

TEST_F(ReloadShowsCameraTest, EveryCodedListShowsTheCameraValueAfterTheStartUpReload) {
    const Shown cases[] = {
        // Gamma: the entry whose code is the value.
        {"GMA=45", ctl::kLUTGamma, 0},
        {"GMA=50", ctl::kLUTGamma, 1},
        {"GMA=75", ctl::kLUTGamma, 5},
        {"GMA=100", ctl::kLUTGamma, 8},
        // Counter event sources: "Off" and the one source each counter has.
        {"CE0=1", ctl::kCounter0Source, 1},
        {"CE1=2", ctl::kCounter1Source, 1},
        {"CE2=3", ctl::kCounter2Source, 1},
        {"CE1=0", ctl::kCounter1Source, 0},
        // Trigger source and activation; a value that is no code selects the first entry.
        {"TI=19", ctl::kTriggerSource, 8},
        {"TI=37", ctl::kTriggerSource, 15},
        {"TI=3", ctl::kTriggerSource, 0},
        {"TA=3", ctl::kTriggerActivation, 2},
        // Output line sources.
        {"LS1=44", ctl::kLineSourceLine1TTLOut1Source, 3},
        {"LS2=7", ctl::kLineSourceLine2OptOut1Source, 4},
        {"LS3=29", ctl::kLineSourceLine3OptOut2Source, 16},
        {"LS8=42", ctl::kLineSourceLine8TTLOut2Source, 20},
        // Logic-block inputs: each gate lists the other's output last, and takes its own too.
        {"ND0IN1=37", ctl::kNANDNand0In1Input, 17},
        {"ND0IN2=36", ctl::kNANDNand0In2Input, 17},
        {"ND1IN1=36", ctl::kNANDNand1In1Input, 17},
        {"ND1IN2=5", ctl::kNANDNand1In2Input, 2},
        // Pulse-generator inputs: the other three generators in entries 3 to 5.
        {"PGIN0=8", ctl::kPulseGenerator0Source, 3},
        {"PGIN1=7", ctl::kPulseGenerator1Source, 3},
        {"PGIN2=10", ctl::kPulseGenerator2Source, 5},
        {"PGIN3=9", ctl::kPulseGenerator3Source, 5},
        {"PGIN0=44", ctl::kPulseGenerator0Source, 2},
        // Binning.
        {"HB=2", ctl::kBinningHorizontal, 1},
        {"VB=2", ctl::kBinningVertical, 1},
    };
    for (const Shown& c : cases) {
        Start(0, {c.cameraLine});
        EXPECT_EQ(Control(c.list).selection, c.entry) << c.cameraLine;
    }
}

TEST_F(ReloadShowsCameraTest, WhiteBalanceShowsTheCameraModeInEveryListVariant) {
    const struct {
        const char* individualGain;
        const char* exposureTimeMode;
        std::vector<int> codes;  // of the list's entries, in order
    } variants[] = {
        {"IGM=0", "ETM=0", {0, 1, 2, 5, 6, 7, 8}},
        {"IGM=0", "ETM=1", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"IGM=1", "ETM=1", {0, 3, 4}},
    };
    for (const auto& v : variants) {
        for (int code = 0; code <= 8; ++code) {
            const std::string line = "AWB=" + std::to_string(code);
            Start(0, {v.individualGain, v.exposureTimeMode, line});
            // A one-shot mode has run and ended by the time the tool asks: the camera says Off.
            const bool oneShot = code == 1 || code == 3;
            const std::string held = port->Camera().Evaluate("AWB?");
            ASSERT_EQ(held, oneShot ? "AWB=0" : line) << "the camera keeps its mode";
            const int heldCode = oneShot ? 0 : code;
            int expected = 0;  // a mode the list does not offer leaves the first entry
            for (size_t i = 0; i < v.codes.size(); ++i) {
                if (v.codes[i] == heldCode) expected = static_cast<int>(i);
            }
            EXPECT_EQ(Control(ctl::kBalanceWhiteAutoMode).selection, expected)
                << v.individualGain << " " << v.exposureTimeMode << " " << line;
            EXPECT_EQ(Control(ctl::kBalanceWhiteAutoMode).entries.size(), v.codes.size());
        }
    }
}

TEST_F(ReloadShowsCameraTest, SequencerBinningAndItsExposureFloorAfterTheStartUpReload) {
    const struct {
        const char* horizontal;
        const char* vertical;
        int entryH, entryV, floor;
    } cases[] = {
        {"SQHB1=1", "SQVB1=1", 0, 0, 1},
        {"SQHB1=2", "SQVB1=2", 1, 1, 3},
        {"SQHB1=1", "SQVB1=2", 0, 1, 3},
    };
    for (const auto& c : cases) {
        Start(0, {c.horizontal, c.vertical});
        EXPECT_EQ(Control(ctl::kSequencerSettingsBinningH).selection, c.entryH) << c.horizontal;
        EXPECT_EQ(Control(ctl::kSequencerSettingsBinningV).selection, c.entryV) << c.vertical;
        EXPECT_EQ(Control(Control(ctl::kSequencerSettingsCommonExposureTime).buddy).rangeMin,
                  c.floor)
            << c.horizontal << " " << c.vertical;
    }
}

TEST_F(ReloadShowsCameraTest, LettersInAClampedFieldRestoreTheLastValueAndSendNothing) {
    Start(0, {"PE=5000", "AR=5000"});
    for (int field : {ctl::kExposureTimeCommon, ctl::kFrameRatePeriod}) {
        const std::string before = Control(field).text;
        ClearSent();
        Type(field, "abc");
        EXPECT_EQ(Sent(), Lines{}) << field;
        EXPECT_EQ(Control(field).text, before) << field;
    }
}

TEST_F(ReloadShowsCameraTest, SequencerLutEnableWritesTheChosenState) {
    Start(0, {"SQLUT1=1"});
    EXPECT_EQ(Selected(ctl::kSequencerSettingsLutEnable), "On");
    Choose(ctl::kSequencerSettingsLutEnable, "Off");
    EXPECT_EQ(Selected(ctl::kSequencerSettingsLutEnable), "Off");
    Choose(ctl::kSequencerSettingsLutEnable, "On");
    EXPECT_EQ(Selected(ctl::kSequencerSettingsLutEnable), "On");
    ClearSent();
    Click(ctl::kSequencerSettingsWriteButton);
    EXPECT_TRUE(WasSent("SQLUT1=1"));
    Choose(ctl::kSequencerSettingsLutEnable, "Off");
    ClearSent();
    Click(ctl::kSequencerSettingsWriteButton);
    EXPECT_TRUE(WasSent("SQLUT1=0"));
}

}  // namespace
}  // namespace zz::test
