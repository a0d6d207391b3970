/*
 * Hands every PageHooks call on to each member in the order Add put them in. Plain hooks run on
 * all members. The two fit checks combine their answers with an and that still calls every member.
 * The by-reference adjustments chain, so each member sees what the one before it left.
 */
#include "pages/PageHookSet.h"

namespace zz {

void PageHookSet::ReplaceListChange(int ctrlId) {
    for (PageHooks* m : members_) m->ReplaceListChange(ctrlId);
}

void PageHookSet::BeforeListChange(int ctrlId) {
    for (PageHooks* m : members_) m->BeforeListChange(ctrlId);
}

void PageHookSet::AfterListChange(int ctrlId) {
    for (PageHooks* m : members_) m->AfterListChange(ctrlId);
}

void PageHookSet::AfterCheckClick(int ctrlId) {
    for (PageHooks* m : members_) m->AfterCheckClick(ctrlId);
}

void PageHookSet::ButtonAction(int ctrlId) {
    for (PageHooks* m : members_) m->ButtonAction(ctrlId);
}

// One value runs through all members, so a member's adjustment is what the next member starts
// from; members that leave other ids alone pass it through unchanged.
void PageHookSet::AdjustEditValue(int ctrlId, int& value) {
    for (PageHooks* m : members_) m->AdjustEditValue(ctrlId, value);
}

bool PageHookSet::RoiFitCheck(int ctrlId, int value) {
    // Every member is asked, even after a refusal: a refusing check restores its field.
    bool pass = true;
    for (PageHooks* m : members_) pass = m->RoiFitCheck(ctrlId, value) && pass;
    return pass;
}

bool PageHookSet::SequencerEntryFitCheck(int ctrlId, int value) {
    bool pass = true;
    // The member call is on the left of &&, so a refusal from an earlier member never skips a
    // later one's check, just as in RoiFitCheck.
    for (PageHooks* m : members_) pass = m->SequencerEntryFitCheck(ctrlId, value) && pass;
    return pass;
}

void PageHookSet::LoadSequencerEntry(int index) {
    for (PageHooks* m : members_) m->LoadSequencerEntry(index);
}

void PageHookSet::ReadRoiBack() {
    for (PageHooks* m : members_) m->ReadRoiBack();
}

void PageHookSet::UpdateExposureLimits() {
    for (PageHooks* m : members_) m->UpdateExposureLimits();
}

void PageHookSet::BeforeFullRead(ReadKind kind) {
    for (PageHooks* m : members_) m->BeforeFullRead(kind);
}

void PageHookSet::AfterFullRead(ReadKind kind) {
    for (PageHooks* m : members_) m->AfterFullRead(kind);
}

void PageHookSet::SetUpListItemData() {
    for (PageHooks* m : members_) m->SetUpListItemData();
}

// The range is narrowed or widened in place member after member; the last member to touch this id
// decides the final bounds.
void PageHookSet::OverrideSpinRange(int ctrlId, int& minValue, int& maxValue) {
    for (PageHooks* m : members_) m->OverrideSpinRange(ctrlId, minValue, maxValue);
}

}  // namespace zz
