/*
 * Implements PageHooks and ReadSteps over the seven page units the constructor builds. A routed
 * event goes to the first unit in units_ whose Owned list holds the id. The two fit checks accept
 * any id that no unit owns. Edit adjustments, spin-range overrides, model layout and list item
 * data are asked of every unit. Each named step goes either to the one unit whose rule it is or to
 * ReadSequence, which calls back into this object.
 */
#include "pages/PageLogic.h"

#include "pages/ExposureLimits.h"

namespace zz {

// Members are built in declaration order, so every unit exists before units_ takes its address;
// units_'s order is page order and also decides which unit wins in OwnerOf if two claim an id.
PageLogic::PageLogic(PageContext& ctx)
    : ctx_(ctx),
      trigger_(ctx),
      format_(ctx),
      processing_(ctx),
      inOut_(ctx),
      sequencer_(ctx),
      blemish_(ctx),
      system_(ctx),
      units_{&trigger_, &format_, &processing_, &inOut_, &sequencer_, &blemish_, &system_} {}

// Linear scan where the first match wins; OwnersOf returns every match so a duplicate claim can be
// spotted.
PageUnit* PageLogic::OwnerOf(PageEvent event, int ctrlId) const {
    for (PageUnit* unit : units_) {
        if (unit->Handles(event, ctrlId)) return unit;
    }
    return nullptr;
}

// A pointer to member lets the five void routed events share one lookup; for example ButtonAction
// passes &PageUnit::ButtonAction, which calls the owner's override through the virtual table.
void PageLogic::Route(PageEvent event, int ctrlId, void (PageUnit::*handler)(int)) {
    if (PageUnit* unit = OwnerOf(event, ctrlId)) (unit->*handler)(ctrlId);
}

std::vector<PageUnit*> PageLogic::OwnersOf(PageEvent event, int ctrlId) const {
    std::vector<PageUnit*> owners;
    for (PageUnit* unit : units_) {
        if (unit->Handles(event, ctrlId)) owners.push_back(unit);
    }
    return owners;
}

// ---- Routed events -------------------------------------------------------------------------

void PageLogic::ReplaceListChange(int ctrlId) {
    Route(PageEvent::ReplaceListChange, ctrlId, &PageUnit::ReplaceListChange);
}

void PageLogic::BeforeListChange(int ctrlId) {
    Route(PageEvent::BeforeListChange, ctrlId, &PageUnit::BeforeListChange);
}

void PageLogic::AfterListChange(int ctrlId) {
    Route(PageEvent::AfterListChange, ctrlId, &PageUnit::AfterListChange);
}

void PageLogic::AfterCheckClick(int ctrlId) {
    Route(PageEvent::AfterCheckClick, ctrlId, &PageUnit::AfterCheckClick);
}

void PageLogic::ButtonAction(int ctrlId) {
    Route(PageEvent::ButtonAction, ctrlId, &PageUnit::ButtonAction);
}

bool PageLogic::RoiFitCheck(int ctrlId, int value) {
    PageUnit* unit = OwnerOf(PageEvent::RoiFitCheck, ctrlId);
    // An id no unit owns for this check is accepted.
    return unit == nullptr || unit->RoiFitCheck(ctrlId, value);
}

bool PageLogic::SequencerEntryFitCheck(int ctrlId, int value) {
    PageUnit* unit = OwnerOf(PageEvent::SequencerEntryFitCheck, ctrlId);
    return unit == nullptr || unit->SequencerEntryFitCheck(ctrlId, value);
}

void PageLogic::AdjustEditValue(int ctrlId, int& value) {
    // Not routed: every unit sees the call and the value chains through them in page order.
    for (PageUnit* unit : units_) unit->AdjustEditValue(ctrlId, value);
}

void PageLogic::OverrideSpinRange(int ctrlId, int& minValue, int& maxValue) {
    // The session gives the spinners their ranges while it is built, before the context is
    // bound; the table's ranges stand until the first reload.
    if (!ctx_.IsBound()) return;
    for (PageUnit* unit : units_) unit->OverrideSpinRange(ctrlId, minValue, maxValue);
}

// ---- Named steps ---------------------------------------------------------------------------

void PageLogic::LoadSequencerEntry(int index) { sequencer_.LoadSequencerEntry(index); }

void PageLogic::ReadRoiBack() { format_.ReadRoiBack(); }

// A fresh ExposureLimits is built over the context on each call.
void PageLogic::UpdateExposureLimits() { ExposureLimits(ctx_).Update(); }

// A ReadSequence is built per call with this object as its ReadSteps, so its named steps come back
// into the overrides below.
void PageLogic::BeforeFullRead(ReadKind kind) { ReadSequence(ctx_, *this).Before(kind); }

void PageLogic::AfterFullRead(ReadKind kind) { ReadSequence(ctx_, *this).After(kind); }

void PageLogic::ApplyModelLayout() {
    for (PageUnit* unit : units_) unit->ApplyModelLayout();
}

void PageLogic::ApplyIndividualGainRule() { trigger_.ApplyIndividualGainRule(); }

// The static rule list takes the PageLogic itself to reach the units directly.
void PageLogic::ApplyEnableRules() { ReadSequence::ApplyEnableRules(*this); }

void PageLogic::ApplyLutModeRule() { processing_.ApplyLutModeRule(); }

void PageLogic::ApplyBaudRateLimit() { system_.ApplyBaudRateLimit(); }

void PageLogic::RereadVideoProcessing() { processing_.RereadVideoProcessing(); }

void PageLogic::ApplyLocksAfterReload() { ReadSequence::ApplyLocks(*this); }

void PageLogic::SetUpListItemData() {
    for (PageUnit* unit : units_) unit->SetUpListItemData();
}

}  // namespace zz
