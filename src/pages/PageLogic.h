#pragma once
// The feature logic of every page, built in one place: this constructor is the one factory of the
// page units, and the object is the PageHooks that the dispatcher and the reloader call. A routed
// event goes to the one unit that owns its id; a full read runs ReadSequence, whose named steps
// go to the unit whose rule they are.
#include <vector>

#include "binding/PageHooks.h"
#include "pages/ColourBlemish.h"
#include "pages/ImageFormat.h"
#include "pages/ImageProcessing.h"
#include "pages/InputOutput.h"
#include "pages/PageContext.h"
#include "pages/ReadSequence.h"
#include "pages/SequencerMultiRoi.h"
#include "pages/SystemPage.h"
#include "pages/TriggerExposureGain.h"

namespace zz {

class PageLogic : public PageHooks, public ReadSteps {
public:
    explicit PageLogic(PageContext& ctx);
    PageLogic(const PageLogic&) = delete;
    PageLogic& operator=(const PageLogic&) = delete;

    PageContext& Context() { return ctx_; }
    // Every unit, in page order.
    const std::vector<PageUnit*>& Units() const { return units_; }
    // The units that handle event for ctrlId (exactly one for every routed id).
    std::vector<PageUnit*> OwnersOf(PageEvent event, int ctrlId) const;

    TriggerExposureGain& Trigger() { return trigger_; }
    ImageFormat& Format() { return format_; }
    ImageProcessing& Processing() { return processing_; }
    InputOutput& InOut() { return inOut_; }
    SequencerMultiRoi& Sequencer() { return sequencer_; }
    ColourBlemish& Blemish() { return blemish_; }
    SystemPage& System() { return system_; }

    // ---- PageHooks ----------------------------------------------------------------------
    void ReplaceListChange(int ctrlId) override;
    void BeforeListChange(int ctrlId) override;
    void AfterListChange(int ctrlId) override;
    void AfterCheckClick(int ctrlId) override;
    void ButtonAction(int ctrlId) override;
    void AdjustEditValue(int ctrlId, int& value) override;
    bool RoiFitCheck(int ctrlId, int value) override;
    bool SequencerEntryFitCheck(int ctrlId, int value) override;
    // Also ReadSteps.
    void LoadSequencerEntry(int index) override;
    void ReadRoiBack() override;
    // Also ReadSteps.
    void UpdateExposureLimits() override;
    void BeforeFullRead(ReadKind kind) override;
    void AfterFullRead(ReadKind kind) override;
    void SetUpListItemData() override;
    void OverrideSpinRange(int ctrlId, int& minValue, int& maxValue) override;

    // ---- ReadSteps ----------------------------------------------------------------------
    void ApplyModelLayout() override;
    void ApplyIndividualGainRule() override;
    void ApplyEnableRules() override;
    void ApplyLutModeRule() override;
    void ApplyBaudRateLimit() override;
    void RereadVideoProcessing() override;
    void ApplyLocksAfterReload() override;

private:
    // The unit that handles event for ctrlId, or nullptr.
    PageUnit* OwnerOf(PageEvent event, int ctrlId) const;
    // Hands a routed event to the unit that owns ctrlId; an id nobody owns does nothing.
    void Route(PageEvent event, int ctrlId, void (PageUnit::*handler)(int));

    PageContext& ctx_;
    TriggerExposureGain trigger_;
    ImageFormat format_;
    ImageProcessing processing_;
    InputOutput inOut_;
    SequencerMultiRoi sequencer_;
    ColourBlemish blemish_;
    SystemPage system_;
    std::vector<PageUnit*> units_;
};

}  // namespace zz
