#include "pages/TriggerExposureGain.h"

#include "pages/SequencerRules.h"
#include "pages/WhiteBalanceList.h"

namespace zz {

namespace {

// Entries of the exposure mode, trigger mode and auto lists.
constexpr int kModeOff = 0, kModeTimed = 1;
constexpr int kOn = 1;
constexpr int kAutoOff = 0, kAutoOnce = 1, kAutoContinuous = 2;

}  // namespace

Ids TriggerExposureGain::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::ReplaceListChange: return kReplaceLists;
        case PageEvent::BeforeListChange: return kBeforeLists;
        case PageEvent::AfterListChange: return kAfterLists;
        case PageEvent::ButtonAction: return kButtons;
        default: return {};
    }
}

void TriggerExposureGain::ReplaceListChange(int ctrlId) {
    if (ctrlId == kWhiteBalance) OnWhiteBalance();
}

void TriggerExposureGain::BeforeListChange(int ctrlId) {
    switch (ctrlId) {
        case kTriggerMode: OnTriggerMode(); break;
        case kExposureMode: OnExposureMode(); break;
        case kExposureTimeMode: OnExposureTimeMode(); break;
        case kIndividualGain: OnIndividualGain(); break;
        case kGainAuto: OnGainAuto(); break;
        case kExposureAuto: OnExposureAuto(); break;
        default: break;
    }
}

void TriggerExposureGain::AfterListChange(int ctrlId) {
    // Both decide which white-balance modes the camera offers.
    if (ctrlId == kExposureTimeMode || ctrlId == kIndividualGain) WhiteBalanceList(ctx_).Rebuild();
}

void TriggerExposureGain::ButtonAction(int ctrlId) {
    if (ctrlId == kSoftTrigger) ctx_.Set("STRG", 0, kSoftTriggerTimeoutMs);
}

// ---- Handlers ------------------------------------------------------------------------------

void TriggerExposureGain::OnTriggerMode() {
    ApplyTriggerModeRule();
    ctx_.SendSetLine("TM", ctx_.Selection(kTriggerMode));
    // The camera may drop the exposure option with the trigger.
    ctx_.QueryInto(kExposureOption);
    ctx_.Refresh();
    ctx_.Commit();
}

void TriggerExposureGain::OnExposureMode() {
    if (ctx_.Selection(kExposureAuto) == kAutoContinuous) {
        // The camera drives the exposure itself; the mode stays as it is.
        ctx_.Message(kExposureAutoMessage, "", MsgIcon::Error);
        ctx_.Show(kExposureMode, ctx_.Stored(kExposureMode));
        return;
    }
    ApplyExposureModeRule();
    const int mode = ctx_.Value(kExposureMode);
    ctx_.Store(kExposureMode, mode);
    ctx_.SendSetLine("EM", ctx_.Selection(kExposureMode));
    ctx_.QueryInto(kTriggerMode);
    ctx_.QueryInto(kExposureOption);
    ctx_.Refresh();
    ctx_.Commit();
}

void TriggerExposureGain::OnExposureTimeMode() {
    ApplyExposureTimeRule();
    SequencerRules(ctx_).ApplyExposureRule();
    ctx_.Store(kExposureTimeMode, ctx_.Value(kExposureTimeMode));
    ctx_.Refresh();
    ctx_.Commit();
}

void TriggerExposureGain::OnIndividualGain() {
    ApplyIndividualGainRule();
    ctx_.SendSetLine("IGM", ctx_.Selection(kIndividualGain));
    ApplyGainAutoRule();
    SequencerRules sequencer(ctx_);
    sequencer.ApplyGainRule();
    sequencer.ApplyExposureRule();

    // The camera moves the analog gains with the mode; green counts only while individual.
    const bool on = ctx_.IndividualGainOn();
    int value = 0;
    if (ctx_.Query("FGR", value)) ctx_.Store(kAnalogRed, value);
    if (ctx_.Query("FGG", value) && on) ctx_.Store(kAnalogGreen, value);
    if (ctx_.Query("FGB", value)) ctx_.Store(kAnalogBlue, value);
    ctx_.ApplySequencerSpinRanges();
}

void TriggerExposureGain::OnGainAuto() {
    switch (ctx_.Selection(kGainAuto)) {
        case kAutoOnce:
            ctx_.Set("AGC", 1, kAutoTimeoutMs);
            ctx_.Reread(kAnalogAll);
            ctx_.Select(kGainAuto, kAutoOff);  // a one-shot ends by itself
            break;
        case kAutoOff:
        case kAutoContinuous: break;
        default: ctx_.Message(kUnknownParameter, kErrorCaption, MsgIcon::Error); break;
    }
    ApplyGainAutoRule();
}

void TriggerExposureGain::OnExposureAuto() {
    switch (ctx_.Selection(kExposureAuto)) {
        case kAutoOnce:
            ctx_.Set("ASC", 1, kAutoTimeoutMs);
            ctx_.Reread(kExposureCommon);
            ctx_.Reread(kExposureColours);
            ctx_.Select(kExposureAuto, kAutoOff);
            break;
        case kAutoOff:
        case kAutoContinuous: break;
        default: ctx_.Message(kUnknownParameter, kErrorCaption, MsgIcon::Error); break;
    }
    ApplyExposureAutoRule();
}

void TriggerExposureGain::RereadBalancedGains() {
    ctx_.Reread({kDigitalRed, kDigitalBlue, kAnalogRed, kAnalogBlue});
}

void TriggerExposureGain::OnWhiteBalance() {
    WhiteBalanceList list(ctx_);
    const int code = list.CodeAt(ctx_.Selection(kWhiteBalance));
    switch (code) {
        case WhiteBalanceList::kOff:
            RereadBalancedGains();
            ApplyIndividualGainRule();
            ctx_.Set("AWB", code, kAutoTimeoutMs);
            break;
        case WhiteBalanceList::kContinuous:
        case WhiteBalanceList::kExposureContinuous:
        case WhiteBalanceList::kPreset3200K:
        case WhiteBalanceList::kPreset5000K:
        case WhiteBalanceList::kPreset6500K:
        case WhiteBalanceList::kPreset7500K:
            ApplyIndividualGainRule();
            ctx_.Set("AWB", code, kAutoTimeoutMs);
            break;
        case WhiteBalanceList::kOnce:
        case WhiteBalanceList::kExposureOnce:
            ApplyIndividualGainRule();
            ctx_.Set("AWB", code,
                     code == WhiteBalanceList::kOnce ? kBalanceOnceTimeoutMs : kAutoTimeoutMs);
            RereadBalancedGains();
            ctx_.Select(kWhiteBalance, list.IndexOf(WhiteBalanceList::kOff));
            ApplyIndividualGainRule();
            ctx_.Store(kWhiteBalance, WhiteBalanceList::kOff);
            break;
        default: ctx_.Message(kUnknownParameter, kErrorCaption, MsgIcon::Error); break;
    }
}

// ---- Enable rules --------------------------------------------------------------------------

bool TriggerExposureGain::ExposureTimeIndividual() const {
    return ctx_.Selection(kExposureTimeMode) == 1;  // "Common", "Individual"
}

void TriggerExposureGain::ApplyExposureModeRule() {
    const int mode = ctx_.Selection(kExposureMode);
    if (mode == kModeTimed) {
        ctx_.Enable({kExposureCommon, kExposureAuto, kTriggerMode}, true);
        if (ctx_.Selection(kTriggerMode) == kOn) ctx_.Enable(kExposureOption, true);
        return;
    }
    // Without a timed exposure there is nothing to time or to trigger.
    ctx_.Enable({kExposureCommon, kExposureAuto, kTriggerMode, kExposureOption}, false);
    ctx_.Enable({kPeriod, kPeriodSpin}, mode == kModeOff);
}

void TriggerExposureGain::ApplyTriggerModeRule() {
    if (ctx_.Selection(kTriggerMode) != kOn) {
        ctx_.Enable({kPeriod, kPeriodSpin}, true);
        ctx_.Enable(kExposureOption, false);
        return;
    }
    // The trigger sets the frame rate.
    ctx_.Enable({kPeriod, kPeriodSpin}, false);
    if (ctx_.Selection(kExposureMode) == kModeTimed) ctx_.Enable(kExposureOption, true);
}

void TriggerExposureGain::ApplyExposureTimeRule() {
    const bool individual = ExposureTimeIndividual();
    ctx_.Enable(kExposureCommon, !individual);
    ctx_.Enable(kExposureColours, individual);
}

void TriggerExposureGain::ApplyExposureAutoRule() {
    const bool continuous = ctx_.Selection(kExposureAuto) == kAutoContinuous;
    ctx_.Enable(kExposureAutoLimits, continuous);
    // The camera sets the exposure times while it controls them.
    if (ExposureTimeIndividual()) {
        ctx_.Enable(kExposureColours, !continuous);
        ctx_.Enable(kExposureColourSpins, !continuous);
    } else {
        ctx_.Enable({kExposureCommon, kExposureCommonSpin}, !continuous);
    }
    ctx_.Enable(kExposureTimeMode, !continuous);
}

void TriggerExposureGain::ApplyGainAutoRule() {
    ctx_.Enable(kGainAutoLimits, ctx_.Selection(kGainAuto) == kAutoContinuous);
    const bool on = ctx_.IndividualGainOn();
    for (int id : {kAnalogRed, kAnalogBlue}) {
        ctx_.Table().SetMinMax(id, on ? kColourGainMinOn : kColourGainMinOff,
                               on ? kColourGainMaxOn : kColourGainMaxOff);
    }
    ctx_.ApplySpinRanges();
}

void TriggerExposureGain::ApplyIndividualGainRule() {
    const bool on = ctx_.IndividualGainOn();
    ctx_.Enable({kAnalogAll, kAnalogAllSpin}, !on);
    ctx_.Enable({kAnalogGreen, kAnalogGreenSpin}, on);
}

}  // namespace zz
