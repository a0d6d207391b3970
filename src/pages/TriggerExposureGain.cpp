/*
 * Handles the trigger, exposure and gain page. Mode lists act before they commit, and the
 * white-balance list is replaced. The exposure-time and gain modes rebuild the white-balance list
 * after their commit. Handlers send the new setting, query back values the camera may have
 * changed, and apply the enable rules again; the sequencer entry's rules run after the page's own.
 * One-shot auto entries run the camera's routine, reread its results and set the list back to Off.
 */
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
    if (ctrlId == ctl::kBalanceWhiteAutoMode) OnWhiteBalance();
}

void TriggerExposureGain::BeforeListChange(int ctrlId) {
    switch (ctrlId) {
        case ctl::kTriggerMode: OnTriggerMode(); break;
        case ctl::kExposureMode: OnExposureMode(); break;
        case ctl::kExposureTimeMode: OnExposureTimeMode(); break;
        case ctl::kGainIndividualMode: OnIndividualGain(); break;
        case ctl::kGainAutoMode: OnGainAuto(); break;
        case ctl::kExposureAutoMode: OnExposureAuto(); break;
        default: break;
    }
}

void TriggerExposureGain::AfterListChange(int ctrlId) {
    // Both decide which white-balance modes the camera offers.
    if (ctrlId == ctl::kExposureTimeMode || ctrlId == ctl::kGainIndividualMode)
        WhiteBalanceList(ctx_).Rebuild();
}

void TriggerExposureGain::ButtonAction(int ctrlId) {
    // The soft trigger sends 0 with its own timeout; nothing is reread afterwards.
    if (ctrlId == ctl::kTriggerSoftTriggerButton) ctx_.Set("STRG", 0, kSoftTriggerTimeoutMs);
}

// ---- Handlers ------------------------------------------------------------------------------

void TriggerExposureGain::OnTriggerMode() {
    // The enable rule follows the new selection before the send and does not depend on whether the
    // set succeeds.
    ApplyTriggerModeRule();
    ctx_.SendSetLine("TM", ctx_.Selection(ctl::kTriggerMode));
    // The camera may drop the exposure option with the trigger.
    ctx_.QueryInto(ctl::kExposureOption);
    ctx_.Refresh();
    ctx_.Commit();
}

void TriggerExposureGain::OnExposureMode() {
    // Continuous exposure auto blocks a mode change: an error is shown and the list returns to its
    // stored entry, with nothing sent.
    if (ctx_.Selection(ctl::kExposureAutoMode) == kAutoContinuous) {
        // The camera drives the exposure itself; the mode stays as it is.
        ctx_.Message(kExposureAutoMessage, "", MsgIcon::Error);
        ctx_.Show(ctl::kExposureMode, ctx_.Stored(ctl::kExposureMode));
        return;
    }
    ApplyExposureModeRule();
    const int mode = ctx_.Value(ctl::kExposureMode);
    ctx_.Store(ctl::kExposureMode, mode);
    ctx_.SendSetLine("EM", ctx_.Selection(ctl::kExposureMode));
    ctx_.QueryInto(ctl::kTriggerMode);
    ctx_.QueryInto(ctl::kExposureOption);
    ctx_.Refresh();
    ctx_.Commit();
}

void TriggerExposureGain::OnExposureTimeMode() {
    // The page's time rule and the sequencer entry's exposure rule both run from the same
    // selection.
    ApplyExposureTimeRule();
    SequencerRules(ctx_).ApplyExposureRule();
    ctx_.Store(ctl::kExposureTimeMode, ctx_.Value(ctl::kExposureTimeMode));
    ctx_.Refresh();
    ctx_.Commit();
}

void TriggerExposureGain::OnIndividualGain() {
    // The steps run in this order: enable rule, IGM send, then the auto rule, which resets the red
    // and blue gain ranges for the new mode, then the sequencer's gain and exposure rules.
    ApplyIndividualGainRule();
    ctx_.SendSetLine("IGM", ctx_.Selection(ctl::kGainIndividualMode));
    ApplyGainAutoRule();
    SequencerRules sequencer(ctx_);
    sequencer.ApplyGainRule();
    sequencer.ApplyExposureRule();

    // The camera moves the analog gains with the mode; green counts only while individual.
    const bool on = ctx_.IndividualGainOn();
    int value = 0;
    if (ctx_.Query("FGR", value)) ctx_.Store(ctl::kGainAnalogRed, value);
    // FGG is queried in either mode, but its answer is stored only while individual gain is on.
    if (ctx_.Query("FGG", value) && on) ctx_.Store(ctl::kGainAnalogGreen, value);
    if (ctx_.Query("FGB", value)) ctx_.Store(ctl::kGainAnalogBlue, value);
    ctx_.ApplySequencerSpinRanges();
}

void TriggerExposureGain::OnGainAuto() {
    switch (ctx_.Selection(ctl::kGainAutoMode)) {
        // Once runs AGC with the auto timeout, rereads the all gain and returns the list to Off.
        // Off and Continuous only change which controls are enabled.
        case kAutoOnce:
            ctx_.Set("AGC", 1, kAutoTimeoutMs);
            ctx_.Reread(ctl::kGainAnalogAll);
            ctx_.Select(ctl::kGainAutoMode, kAutoOff);  // a one-shot ends by itself
            break;
        case kAutoOff:
        case kAutoContinuous: break;
        // Any other selection is reported as an unknown parameter, and the auto rule still runs.
        default: ctx_.Message(kUnknownParameter, kErrorCaption, MsgIcon::Error); break;
    }
    ApplyGainAutoRule();
}

void TriggerExposureGain::OnExposureAuto() {
    switch (ctx_.Selection(ctl::kExposureAutoMode)) {
        case kAutoOnce:
            ctx_.Set("ASC", 1, kAutoTimeoutMs);
            ctx_.Reread(ctl::kExposureTimeCommon);
            // Both the common and the colour exposure times are reread, because either set may be
            // the active one.
            ctx_.Reread(kExposureColours);
            ctx_.Select(ctl::kExposureAutoMode, kAutoOff);
            break;
        case kAutoOff:
        case kAutoContinuous: break;
        default: ctx_.Message(kUnknownParameter, kErrorCaption, MsgIcon::Error); break;
    }
    ApplyExposureAutoRule();
}

// Called when white balance is switched off and after a one-shot balance.
void TriggerExposureGain::RereadBalancedGains() {
    ctx_.Reread(
        {ctl::kGainDigitalRed, ctl::kGainDigitalBlue, ctl::kGainAnalogRed, ctl::kGainAnalogBlue});
}

void TriggerExposureGain::OnWhiteBalance() {
    WhiteBalanceList list(ctx_);
    // The selection is an index into the rebuilt list; CodeAt turns it into the code sent with
    // AWB.
    const int code = list.CodeAt(ctx_.Selection(ctl::kBalanceWhiteAutoMode));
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
        // Once sends AWB with kBalanceOnceTimeoutMs, and Exposure Once with the auto timeout. Both
        // then reread the gains and select the Off entry wherever it sits in the list. They store
        // the Off code, not its index.
        case WhiteBalanceList::kOnce:
        case WhiteBalanceList::kExposureOnce:
            ApplyIndividualGainRule();
            ctx_.Set("AWB", code,
                     code == WhiteBalanceList::kOnce ? kBalanceOnceTimeoutMs : kAutoTimeoutMs);
            RereadBalancedGains();
            ctx_.Select(ctl::kBalanceWhiteAutoMode, list.IndexOf(WhiteBalanceList::kOff));
            ApplyIndividualGainRule();
            ctx_.Store(ctl::kBalanceWhiteAutoMode, WhiteBalanceList::kOff);
            break;
        // A code not listed here is reported, and no AWB is sent.
        default: ctx_.Message(kUnknownParameter, kErrorCaption, MsgIcon::Error); break;
    }
}

// ---- Enable rules --------------------------------------------------------------------------

bool TriggerExposureGain::ExposureTimeIndividual() const {
    return ctx_.Selection(ctl::kExposureTimeMode) == 1;  // "Common", "Individual"
}

// Timed mode enables exposure time, exposure auto and trigger mode. It enables the exposure option
// only while the trigger is on and leaves the frame-rate period as it is.
void TriggerExposureGain::ApplyExposureModeRule() {
    const int mode = ctx_.Selection(ctl::kExposureMode);
    if (mode == kModeTimed) {
        ctx_.Enable({ctl::kExposureTimeCommon, ctl::kExposureAutoMode, ctl::kTriggerMode}, true);
        if (ctx_.Selection(ctl::kTriggerMode) == kOn) ctx_.Enable(ctl::kExposureOption, true);
        return;
    }
    // Without a timed exposure there is nothing to time or to trigger.
    ctx_.Enable(
        {ctl::kExposureTimeCommon, ctl::kExposureAutoMode, ctl::kTriggerMode, ctl::kExposureOption},
        false);
    // Off enables the frame-rate period; any other mode that is not timed disables it.
    ctx_.Enable({ctl::kFrameRatePeriod, ctl::kFrameRatePeriodSpin}, mode == kModeOff);
}

// The exposure option is disabled while the trigger is off. It is enabled when the trigger is on
// and the exposure mode is timed.
void TriggerExposureGain::ApplyTriggerModeRule() {
    if (ctx_.Selection(ctl::kTriggerMode) != kOn) {
        ctx_.Enable({ctl::kFrameRatePeriod, ctl::kFrameRatePeriodSpin}, true);
        ctx_.Enable(ctl::kExposureOption, false);
        return;
    }
    // The trigger sets the frame rate.
    ctx_.Enable({ctl::kFrameRatePeriod, ctl::kFrameRatePeriodSpin}, false);
    if (ctx_.Selection(ctl::kExposureMode) == kModeTimed) ctx_.Enable(ctl::kExposureOption, true);
}

void TriggerExposureGain::ApplyExposureTimeRule() {
    const bool individual = ExposureTimeIndividual();
    ctx_.Enable(ctl::kExposureTimeCommon, !individual);
    ctx_.Enable(kExposureColours, individual);
}

// Continuous auto enables the auto limits. It disables the active exposure set, common or colour
// with its spinners, and the time-mode list.
void TriggerExposureGain::ApplyExposureAutoRule() {
    const bool continuous = ctx_.Selection(ctl::kExposureAutoMode) == kAutoContinuous;
    ctx_.Enable(kExposureAutoLimits, continuous);
    // The camera sets the exposure times while it controls them.
    if (ExposureTimeIndividual()) {
        ctx_.Enable(kExposureColours, !continuous);
        ctx_.Enable(kExposureColourSpins, !continuous);
    } else {
        ctx_.Enable({ctl::kExposureTimeCommon, ctl::kExposureTimeCommonSpin}, !continuous);
    }
    ctx_.Enable(ctl::kExposureTimeMode, !continuous);
}

// The red and blue analog gain limits switch between the on and off ranges with individual gain.
// ApplySpinRanges pushes them to the spinners.
void TriggerExposureGain::ApplyGainAutoRule() {
    ctx_.Enable(kGainAutoLimits, ctx_.Selection(ctl::kGainAutoMode) == kAutoContinuous);
    const bool on = ctx_.IndividualGainOn();
    for (int id : {ctl::kGainAnalogRed, ctl::kGainAnalogBlue}) {
        ctx_.Table().SetMinMax(id, on ? kColourGainMinOn : kColourGainMinOff,
                               on ? kColourGainMaxOn : kColourGainMaxOff);
    }
    ctx_.ApplySpinRanges();
}

// The all gain and the green gain are never enabled together.
void TriggerExposureGain::ApplyIndividualGainRule() {
    const bool on = ctx_.IndividualGainOn();
    ctx_.Enable({ctl::kGainAnalogAll, ctl::kGainAnalogAllSpin}, !on);
    ctx_.Enable({ctl::kGainAnalogGreen, ctl::kGainAnalogGreenSpin}, on);
}

}  // namespace zz
