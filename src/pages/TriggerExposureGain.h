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
    // Exposure
    static constexpr std::array<int, 3> kExposureColours = {
        ctl::kExposureTimeRed, ctl::kExposureTimeGreen, ctl::kExposureTimeBlue};  // PER PEG PEB
    static constexpr std::array<int, 3> kExposureColourSpins = {
        ctl::kExposureTimeRedSpin, ctl::kExposureTimeGreenSpin, ctl::kExposureTimeBlueSpin};
    // Gain
    // Gain auto
    static constexpr std::array<int, 4> kGainAutoLimits = {
        ctl::kGainAutoMax, ctl::kGainAutoMin, ctl::kGainAutoMaxSpin, ctl::kGainAutoMinSpin};
    // White balance
    // Exposure auto
    static constexpr std::array<int, 4> kExposureAutoLimits = {
        ctl::kExposureAutoMax, ctl::kExposureAutoMin, ctl::kExposureAutoMaxSpin,
        ctl::kExposureAutoMinSpin};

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

    // ---- Enable rules (the reload applies them in ReadSequence's order) --------------
    void ApplyExposureModeRule();
    void ApplyTriggerModeRule();
    void ApplyExposureTimeRule();
    void ApplyExposureAutoRule();
    // Also re-ranges analog red and blue by individual gain and refreshes the spinner ranges.
    void ApplyGainAutoRule();
    void ApplyIndividualGainRule();

private:
    static constexpr std::array<int, 6> kBeforeLists = {
        ctl::kTriggerMode,        ctl::kExposureMode, ctl::kExposureTimeMode,
        ctl::kGainIndividualMode, ctl::kGainAutoMode, ctl::kExposureAutoMode};
    static constexpr std::array<int, 1> kReplaceLists = {ctl::kBalanceWhiteAutoMode};
    static constexpr std::array<int, 2> kAfterLists = {ctl::kExposureTimeMode,
                                                       ctl::kGainIndividualMode};
    static constexpr std::array<int, 1> kButtons = {ctl::kTriggerSoftTriggerButton};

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
