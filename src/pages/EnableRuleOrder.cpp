#include "pages/EnableRuleOrder.h"

#include "pages/PageLogic.h"
#include "pages/SequencerRules.h"

namespace zz {

void EnableRuleOrder::Apply(PageLogic& logic) {
    TriggerExposureGain& trigger = logic.Trigger();
    SequencerRules sequencer(logic.Context());

    trigger.ApplyExposureModeRule();
    trigger.ApplyExposureTimeRule();
    sequencer.ApplyExposureRule();
    trigger.ApplyExposureAutoRule();
    trigger.ApplyGainAutoRule();
    trigger.ApplyTriggerModeRule();
    sequencer.ApplyGainRule();
    sequencer.ApplyResetRule();
    logic.Processing().ApplyEnableRules();
    logic.Sequencer().ApplyModeExclusionRule();
    // The enable rules of the image processing, input and output, sequencer and colour pages
    // follow here, in this order, as they are built.
}

void EnableRuleOrder::ApplyLocks(PageLogic& logic) { logic.Processing().ApplyBypassLock(); }

}  // namespace zz
