// The video process bypass locks the controls it names at their first entry, whether the camera
// was already bypassing at start-up or the user switches it, and later steps of the reload or
// other rules (the white-balance rebuild, the binning lists) do not undo the lock. Switching it
// off gives back the camera's values with every label beside its list.
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

// Lists the lock shows at their first entry (binning only where the model has it).
const std::vector<int> kLockedLists = {ctl::kGainAutoMode,
                                       ctl::kBalanceWhiteAutoMode,
                                       ctl::kShadingCorrectionMode,
                                       ctl::kALCControlControlReference,
                                       ctl::kALCControlControlChannel,
                                       ctl::kLUTLUTMode};
// Everything else the lock disables, with the labels of the locked lists.
std::vector<int> LockedControls() {
    std::vector<int> ids = {ctl::kShadingCorrectionType,
                            ctl::kShadingCorrectionRecalibrateShadingButton,
                            ctl::kLUTGamma,
                            ctl::kLUTGammaLabel,
                            ctl::kGainAutoModeLabel,
                            ctl::kBalanceWhiteAutoModeLabel,
                            ctl::kSequencerSettingsWriteButton,
                            ctl::kLUTWriteRButton,
                            ctl::kLUTWriteGButton,
                            ctl::kLUTWriteBButton,
                            ctl::kALCChannelAreaSelectAll,
                            ctl::kAWBChannelAreaSelectAll};
    for (int id = ctl::kALCChannelAreaLowRight; id <= ctl::kAWBChannelAreaHighLeft; ++id)
        ids.push_back(id);
    return ids;
}

class BypassLockTest : public PagesFixture {
protected:
    void ExpectLocked(bool binningLocked, const std::string& why) {
        std::vector<int> lists = kLockedLists;
        if (binningLocked)
            lists.insert(lists.end(), {ctl::kBinningHorizontal, ctl::kBinningVertical});
        for (int id : lists) {
            EXPECT_EQ(Control(id).selection, 0) << why << ": list " << id;
            EXPECT_FALSE(Control(id).enabled) << why << ": list " << id;
            EXPECT_NE(WhyUnreachable(id), "") << why << ": a user reaches " << id;
        }
        for (int id : LockedControls()) EXPECT_FALSE(Control(id).enabled) << why << ": " << id;
        EXPECT_TRUE(Control(ctl::kExposureTimeMode).enabled) << why << ": not the bypass's";
    }
};

TEST_F(BypassLockTest, BypassOnAtStartUpLocksEverythingItNames) {
    const struct {
        int model;
        Lines camera;
        bool binningLocked;
    } cases[] = {
        {0,
         {"VPB=1", "HB=2", "VB=2", "AGC=2", "AWB=2", "SDM=2", "ALCCR=1", "ALCCC=2", "LUTC=1",
          "GMA=50"},
         true},
        // Each white-balance list variant: the rebuild at the end of the reload must not unlock.
        {0, {"VPB=1", "ETM=1", "AWB=4"}, true},
        {0, {"VPB=1", "IGM=1", "ETM=1", "AWB=4"}, true},
        {1, {"VPB=1", "HB=2", "VB=2", "AWB=6", "LUTC=2"}, true},
        {2, {"VPB=1", "VB=2", "AWB=7"}, true},
        // No binning lock on a model the tool does not know.
        {3, {"VPB=1", "HB=2", "AWB=2"}, false},
    };
    for (const auto& c : cases) {
        Start(c.model, c.camera);
        std::string why = "model " + std::to_string(c.model);
        for (const std::string& line : c.camera) why += " " + line;
        ExpectLocked(c.binningLocked, why);
        // Only shown: the bindings keep what the camera holds.
        EXPECT_EQ(Table().GetDataValue(ctl::kBalanceWhiteAutoMode),
                  std::stoi(port->Camera().Evaluate("AWB?").substr(4)))
            << why;
        if (!c.binningLocked) {
            EXPECT_EQ(Selected(ctl::kBinningHorizontal), "2") << why;
            EXPECT_TRUE(Control(ctl::kBinningHorizontal).enabled) << why;
        }
    }
}

TEST_F(BypassLockTest, ModeChangesUnderTheBypassKeepGainAutoAndWhiteBalanceLocked) {
    Start(0, {"AGC=2", "AWB=2", "HB=2"});
    Choose(ctl::kVideoProcessBypassMode, "On");
    ExpectLocked(true, "switched on");
    // Each rebuilds the white-balance list; the lock stays.
    Choose(ctl::kExposureTimeMode, "Individual");
    ExpectLocked(true, "exposure time individual");
    Choose(ctl::kGainIndividualMode, "On");
    ExpectLocked(true, "individual gain on");
    Choose(ctl::kGainIndividualMode, "Off");
    Choose(ctl::kExposureTimeMode, "Common");
    ExpectLocked(true, "back to common");
    ClearSent();
    // A reload while the camera bypasses keeps the lock too.
    Reloader().ReloadAll();
    ExpectLocked(true, "reloaded");
}

TEST_F(BypassLockTest, BypassOffGivesBackTheCameraValuesWithTheirLabels) {
    const struct {
        Lines camera;
        bool gamma;     // the gamma list (and its label) usable afterwards
        bool gainAuto;  // gain auto (and its label)
        bool balance;   // white balance (and its label)
        const char* gainAutoShown;
        const char* balanceShown;
    } cases[] = {
        {{"VPB=1", "LUTC=1", "GMA=50", "AGC=2", "AWB=2"},
         true,
         true,
         true,
         "Continuous",
         "Continuous"},
        {{"VPB=1", "LUTC=0", "AWB=6"}, false, true, true, "Off", "Preset5000K"},
        {{"VPB=1", "LUTC=2", "ETM=1", "AWB=4"}, false, true, true, "Off", "ExposureContinuous"},
        // Individual gain keeps gain auto locked; the balance list needs individual times.
        {{"VPB=1", "LUTC=1", "GMA=50", "IGM=1", "ETM=1", "AWB=4"},
         true,
         false,
         true,
         "Off",
         "ExposureContinuous"},
        {{"VPB=1", "IGM=1", "ETM=0"}, false, false, false, "Off", "Off"},
    };
    for (const auto& c : cases) {
        Start(0, c.camera);
        std::string why;
        for (const std::string& line : c.camera) why += " " + line;
        Choose(ctl::kVideoProcessBypassMode, "Off");
        EXPECT_EQ(Control(ctl::kLUTGamma).enabled, c.gamma) << why;
        EXPECT_EQ(Control(ctl::kLUTGammaLabel).enabled, c.gamma) << why;
        EXPECT_EQ(Control(ctl::kGainAutoMode).enabled, c.gainAuto) << why;
        EXPECT_EQ(Control(ctl::kGainAutoModeLabel).enabled, c.gainAuto) << why;
        EXPECT_EQ(Control(ctl::kBalanceWhiteAutoMode).enabled, c.balance) << why;
        EXPECT_EQ(Control(ctl::kBalanceWhiteAutoModeLabel).enabled, c.balance) << why;
        EXPECT_EQ(Selected(ctl::kGainAutoMode), c.gainAutoShown) << why;
        EXPECT_EQ(Selected(ctl::kBalanceWhiteAutoMode), c.balanceShown) << why;
        if (c.gamma) {
            EXPECT_EQ(Selected(ctl::kLUTGamma), "0.5") << why;
        }
        for (int id : {ctl::kShadingCorrectionMode, ctl::kLUTLUTMode, ctl::kBinningHorizontal,
                       ctl::kBinningVertical, ctl::kSequencerSettingsWriteButton})
            EXPECT_TRUE(Control(id).enabled) << why << ": " << id;
    }
}

}  // namespace
}  // namespace zz::test
