// The video process bypass locks the controls it names at their first entry, whether the camera
// was already bypassing at start-up or the user switches it, and later steps of the reload or
// other rules (the white-balance rebuild, the binning lists) do not undo the lock. Switching it
// off gives back the camera's values with every label beside its list.
#include <string>
#include <vector>

#include "PagesFixture.h"

namespace zz::test {
namespace {

constexpr int kBypass = 2594;
constexpr int kBinningH = 1406, kBinningV = 1408;
constexpr int kGainAuto = 2539, kGainAutoLabel = 1020;
constexpr int kWhiteBalance = 1580, kWhiteBalanceLabel = 1803;
constexpr int kExposureTimeMode = 1368, kIndividualGain = 2542;
constexpr int kShadingMode = 1404, kShadingType = 1868, kRecalibrate = 1405;
constexpr int kAlcReference = 5119, kAlcChannel = 5120;
constexpr int kLutMode = 1381, kGamma = 2575, kGammaLabel = 1848;
constexpr int kSequencerWrite = 2806;
constexpr int kAlcSelectAll = 2540, kAwbSelectAll = 2543;
constexpr int kFirstArea = 1943, kLastArea = 1974;

// Lists the lock shows at their first entry (binning only where the model has it).
const std::vector<int> kLockedLists = {kGainAuto,     kWhiteBalance, kShadingMode,
                                       kAlcReference, kAlcChannel,   kLutMode};
// Everything else the lock disables, with the labels of the locked lists.
std::vector<int> LockedControls() {
    std::vector<int> ids = {
        kShadingType,    kRecalibrate, kGamma, kGammaLabel, kGainAutoLabel, kWhiteBalanceLabel,
        kSequencerWrite, 2523,         2529,   2535,        kAlcSelectAll,  kAwbSelectAll};
    for (int id = kFirstArea; id <= kLastArea; ++id) ids.push_back(id);
    return ids;
}

class BypassLockTest : public PagesFixture {
protected:
    void ExpectLocked(bool binningLocked, const std::string& why) {
        std::vector<int> lists = kLockedLists;
        if (binningLocked) lists.insert(lists.end(), {kBinningH, kBinningV});
        for (int id : lists) {
            EXPECT_EQ(Control(id).selection, 0) << why << ": list " << id;
            EXPECT_FALSE(Control(id).enabled) << why << ": list " << id;
            EXPECT_NE(WhyUnreachable(id), "") << why << ": a user reaches " << id;
        }
        for (int id : LockedControls()) EXPECT_FALSE(Control(id).enabled) << why << ": " << id;
        EXPECT_TRUE(Control(kExposureTimeMode).enabled) << why << ": not the bypass's";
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
        EXPECT_EQ(Table().GetDataValue(kWhiteBalance),
                  std::stoi(port->Camera().Evaluate("AWB?").substr(4)))
            << why;
        if (!c.binningLocked) {
            EXPECT_EQ(Selected(kBinningH), "2") << why;
            EXPECT_TRUE(Control(kBinningH).enabled) << why;
        }
    }
}

TEST_F(BypassLockTest, ModeChangesUnderTheBypassKeepGainAutoAndWhiteBalanceLocked) {
    Start(0, {"AGC=2", "AWB=2", "HB=2"});
    Choose(kBypass, "On");
    ExpectLocked(true, "switched on");
    // Each rebuilds the white-balance list; the lock stays.
    Choose(kExposureTimeMode, "Individual");
    ExpectLocked(true, "exposure time individual");
    Choose(kIndividualGain, "On");
    ExpectLocked(true, "individual gain on");
    Choose(kIndividualGain, "Off");
    Choose(kExposureTimeMode, "Common");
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
        Choose(kBypass, "Off");
        EXPECT_EQ(Control(kGamma).enabled, c.gamma) << why;
        EXPECT_EQ(Control(kGammaLabel).enabled, c.gamma) << why;
        EXPECT_EQ(Control(kGainAuto).enabled, c.gainAuto) << why;
        EXPECT_EQ(Control(kGainAutoLabel).enabled, c.gainAuto) << why;
        EXPECT_EQ(Control(kWhiteBalance).enabled, c.balance) << why;
        EXPECT_EQ(Control(kWhiteBalanceLabel).enabled, c.balance) << why;
        EXPECT_EQ(Selected(kGainAuto), c.gainAutoShown) << why;
        EXPECT_EQ(Selected(kWhiteBalance), c.balanceShown) << why;
        if (c.gamma) {
            EXPECT_EQ(Selected(kGamma), "0.5") << why;
        }
        for (int id : {kShadingMode, kLutMode, kBinningH, kBinningV, kSequencerWrite})
            EXPECT_TRUE(Control(id).enabled) << why << ": " << id;
    }
}

}  // namespace
}  // namespace zz::test
