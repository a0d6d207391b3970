#pragma once
// The one place that writes down what the pages do around a full read of the camera, for each
// kind of read (reload, reconnection, set-up file), and the order of the enable rules within it.
// The order matters: later steps read selections, ranges and enabled states the earlier ones
// set, the generic pieces of the reload (lists, ranges, item codes) sit between the page rules,
// and the trigger page's rules interleave the sequencer entry's.
#include "binding/PageHooks.h"

namespace zz {

class PageContext;
class PageLogic;

// The page rules the sequence calls by name. PageLogic hands each to the unit whose rule it is;
// tests record them to see the order.
class ReadSteps {
public:
    virtual ~ReadSteps() = default;
    // Shows what some models hide, enables the multi-ROI fields by model, rebuilds the
    // model-dependent lists (test pattern, shading type).
    virtual void ApplyModelLayout() = 0;
    virtual void ApplyIndividualGainRule() = 0;
    // Every page enable rule, in ReadSequence::ApplyEnableRules' order.
    virtual void ApplyEnableRules() = 0;
    virtual void ApplyLutModeRule() = 0;
    // The camera baud-rate limit list (supported-rate text of the system page).
    virtual void ApplyBaudRateLimit() = 0;
    // Reads sequencer entry index into the sequencer fields.
    virtual void LoadSequencerEntry(int index) = 0;
    // Recomputes the exposure limits of PE, PER, PEG, PEB and the sequencer exposures.
    virtual void UpdateExposureLimits() = 0;
    // Rereads the video-processing group (bypass rule).
    virtual void RereadVideoProcessing() = 0;
    // Locks that hold whatever the reload's later steps select or enable (the video process
    // bypass over the white-balance rebuild and the binning lists): the reload's last step.
    virtual void ApplyLocksAfterReload() = 0;
};

class ReadSequence {
public:
    ReadSequence(PageContext& ctx, ReadSteps& steps) : ctx_(ctx), steps_(steps) {}

    // Before the values of a read arrive.
    void Before(ReadKind kind);
    // After the values of a read are in the table and shown.
    void After(ReadKind kind);

    // The enable rules, in the order a reload applies them.
    static void ApplyEnableRules(PageLogic& logic);
    // Locks applied once more after the reload's last step, so that the white-balance rebuild
    // and the binning and sequencer lists set up after the enable rules cannot undo them.
    static void ApplyLocks(PageLogic& logic);

private:
    void AfterReload();
    void AfterReconnect();
    void AfterSetupFile();

    PageContext& ctx_;
    ReadSteps& steps_;
};

}  // namespace zz
