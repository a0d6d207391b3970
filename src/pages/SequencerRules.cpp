/*
 * The exposure and gain rules each read one selection or flag, then enable one control group and
 * disable its counterpart. The reset rule enables the reset button only at sequencer control mode
 * entry 1.
 */
#include "pages/SequencerRules.h"

namespace zz {

void SequencerRules::ApplyExposureRule() {
    const bool individual = ctx_.Selection(ctl::kExposureTimeMode) == 1;  // "Common", "Individual"
    ctx_.Enable(kCommonExposure, !individual);
    ctx_.Enable(kColourExposures, individual);
}

void SequencerRules::ApplyGainRule() {
    const bool individualGain = ctx_.IndividualGainOn();
    ctx_.Enable(kAnalogAll, !individualGain);
    ctx_.Enable(kAnalogGreen, individualGain);
}

void SequencerRules::ApplyResetRule() {
    ctx_.Enable(ctl::kSequencerControlResetButton, ctx_.Selection(ctl::kSequencerControlMode) == 1);
}

}  // namespace zz
