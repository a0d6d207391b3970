#pragma once
// The trigger, exposure, gain and white-balance half of the first tab page: the handlers of the
// trigger mode, exposure mode, exposure-time mode, individual gain, gain auto, exposure auto and
// white-balance lists, the soft trigger, and the page's enable rules. The exposure and period
// clamps on commit and the trigger source and activation codes live in the binding layer.
#include <array>

#include "pages/PageUnit.h"

namespace zz {

class TriggerExposureGain : public PageUnit {
public:
    // Trigger
    static constexpr int kTriggerMode = 1341;  // TM: "Off", "On"
    static constexpr int kSoftTrigger = 1882;  // STRG
    static constexpr int kPeriod = 1363;       // AR
    static constexpr int kPeriodSpin = 1364;
    // Exposure
    static constexpr int kExposureMode = 1337;      // EM: "Off", "Timed", "TriggerWidth"
    static constexpr int kExposureOption = 2541;    // EMOP
    static constexpr int kExposureTimeMode = 1368;  // ETM: "Common", "Individual"
    static constexpr int kExposureCommon = 1338;    // PE
    static constexpr int kExposureCommonSpin = 1339;
    static constexpr std::array<int, 3> kExposureColours = {1343, 1345, 1347};  // PER PEG PEB
    static constexpr std::array<int, 3> kExposureColourSpins = {1344, 1346, 1348};
    // Gain
    static constexpr int kIndividualGain = 2542;  // IGM: "Off", "On"
    static constexpr int kAnalogAll = 1055;       // FGA
    static constexpr int kAnalogAllSpin = 1059;
    static constexpr int kAnalogRed = 1787;    // FGR
    static constexpr int kAnalogGreen = 1789;  // FGG
    static constexpr int kAnalogGreenSpin = 1796;
    static constexpr int kAnalogBlue = 1791;   // FGB
    static constexpr int kDigitalRed = 1782;   // PGR
    static constexpr int kDigitalBlue = 1786;  // PGB
    // Gain auto
    static constexpr int kGainAuto = 2539;  // AGC: "Off", "Once", "Continuous"
    static constexpr std::array<int, 4> kGainAutoLimits = {1369, 1370, 1373, 1374};
    // White balance
    static constexpr int kWhiteBalance = 1580;  // AWB, coded by WhiteBalanceList
    // Exposure auto
    static constexpr int kExposureAuto = 2538;  // ASC: "Off", "Once", "Continuous"
    static constexpr std::array<int, 4> kExposureAutoLimits = {1376, 1377, 1379, 1380};

    // Analog red and blue ranges with individual gain on and off.
    static constexpr int kColourGainMinOn = 100, kColourGainMaxOn = 6400;
    static constexpr int kColourGainMinOff = 47, kColourGainMaxOff = 400;

    // Set lines the handlers send themselves, and the one-shot waits.
    static constexpr int kSoftTriggerTimeoutMs = 500;
    static constexpr int kAutoTimeoutMs = 10000;
    static constexpr int kBalanceOnceTimeoutMs = 50000;

    static constexpr const char* kExposureAutoMessage = "Please Set Exposure Auto to Off";
    static constexpr const char* kUnknownParameter = "Unkown Parameter";
    static constexpr const char* kErrorCaption = "Error";

    explicit TriggerExposureGain(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "TriggerExposureGain"; }
    Ids Owned(PageEvent event) const override;

    void ReplaceListChange(int ctrlId) override;
    void BeforeListChange(int ctrlId) override;
    void AfterListChange(int ctrlId) override;
    void ButtonAction(int ctrlId) override;

    // ---- Enable rules (the reload applies them in EnableRuleOrder's order) --------------
    void ApplyExposureModeRule();
    void ApplyTriggerModeRule();
    void ApplyExposureTimeRule();
    void ApplyExposureAutoRule();
    // Also re-ranges analog red and blue by individual gain and refreshes the spinner ranges.
    void ApplyGainAutoRule();
    void ApplyIndividualGainRule();

private:
    static constexpr std::array<int, 6> kBeforeLists = {
        kTriggerMode, kExposureMode, kExposureTimeMode, kIndividualGain, kGainAuto, kExposureAuto};
    static constexpr std::array<int, 1> kReplaceLists = {kWhiteBalance};
    static constexpr std::array<int, 2> kAfterLists = {kExposureTimeMode, kIndividualGain};
    static constexpr std::array<int, 1> kButtons = {kSoftTrigger};

    void OnTriggerMode();
    void OnExposureMode();
    void OnExposureTimeMode();
    void OnIndividualGain();
    void OnGainAuto();
    void OnExposureAuto();
    void OnWhiteBalance();
    // Rereads the digital and analog red and blue gains a white balance changes.
    void RereadBalancedGains();
    bool ExposureTimeIndividual() const;
};

}  // namespace zz
