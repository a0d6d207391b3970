#include "pages/ReadSequence.h"

#include "binding/SettingsReloader.h"
#include "layouts/ControlIds.h"
#include "pages/PageContext.h"
#include "pages/PageLogic.h"
#include "pages/SequencerRules.h"

namespace zz {

void ReadSequence::Before(ReadKind kind) {
    // The lists a model changes are rebuilt before the values that select in them arrive.
    if (kind == ReadKind::Reload) steps_.ApplyModelLayout();
}

void ReadSequence::After(ReadKind kind) {
    switch (kind) {
        case ReadKind::Reload: AfterReload(); break;
        case ReadKind::Reconnect: AfterReconnect(); break;
        case ReadKind::SetupFile: AfterSetupFile(); break;
    }
}

void ReadSequence::AfterReload() {
    SettingsReloader& reloader = ctx_.Reloader();
    steps_.ApplyIndividualGainRule();
    ctx_.RefreshAll();
    steps_.ApplyEnableRules();

    ctx_.RefillCameraLinkLists();
    steps_.ApplyLutModeRule();
    steps_.ApplyBaudRateLimit();
    reloader.FillBaudList();

    steps_.LoadSequencerEntry(ctx_.Dispatcher().GetControlValue(ctl::kSequencerSettingsIndex));

    reloader.NarrowBlemishRangesToSensor();
    ctx_.ApplySpinRanges();
    // Writes and commits any changed row and rebuilds the white-balance list, which selects its
    // first entry; the camera's mode, read a moment ago, is what the list shows after a reload.
    ctx_.Dispatcher().OnListChange(ctl::kExposureTimeMode);
    reloader.ShowCodeIfListed(ctl::kBalanceWhiteAutoMode, ctx_.Stored(ctl::kBalanceWhiteAutoMode));

    reloader.SetUpListItemData();
    steps_.ApplyLocksAfterReload();
}

void ReadSequence::AfterReconnect() {
    ctx_.Reloader().SetUpListItemData();
    steps_.ApplyIndividualGainRule();
    ctx_.MarkAllSent();
    ctx_.RefreshAll();
    steps_.ApplyLutModeRule();
    ctx_.RefillCameraLinkLists();
    steps_.UpdateExposureLimits();

    const bool individualGain = ctx_.IndividualGainOn();
    for (int id : {ctl::kGainAnalogRed, ctl::kGainAnalogBlue}) {
        ctx_.Table().SetMinMax(id, individualGain ? 100 : 47, individualGain ? 6400 : 400);
    }
    ctx_.ApplySpinRanges();
    steps_.RereadVideoProcessing();
    ctx_.SetSpinRange(ctl::kSequencerSettingsIndexSpin, 1, 128);
    steps_.LoadSequencerEntry(1);
    steps_.ApplyBaudRateLimit();
}

void ReadSequence::AfterSetupFile() {
    // As after a reload: the lines may have changed what the model layout and the rules read.
    steps_.ApplyModelLayout();
    steps_.ApplyIndividualGainRule();
    steps_.ApplyEnableRules();
    steps_.ApplyLutModeRule();
}

void ReadSequence::ApplyEnableRules(PageLogic& logic) {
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

void ReadSequence::ApplyLocks(PageLogic& logic) { logic.Processing().ApplyBypassLock(); }

}  // namespace zz
