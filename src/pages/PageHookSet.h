#pragma once
// The feature logic of several pages joined as one PageHooks: each page's hooks class handles the
// ids it owns and leaves the rest to the defaults, and the set asks every member in turn. A check
// passes only when every member lets it pass; a value adjustment runs through every member.
#include <vector>

#include "binding/PageHooks.h"

namespace zz {

class PageHookSet : public PageHooks {
public:
    // Members are asked in the order they were added; they must outlive the set.
    void Add(PageHooks& hooks) { members_.push_back(&hooks); }
    bool Empty() const { return members_.empty(); }

    void ReplaceListChange(int ctrlId) override;
    void BeforeListChange(int ctrlId) override;
    void AfterListChange(int ctrlId) override;
    void AfterCheckClick(int ctrlId) override;
    void ButtonAction(int ctrlId) override;
    void AdjustEditValue(int ctrlId, int& value) override;
    bool RoiFitCheck(int ctrlId, int value) override;
    bool SequencerEntryFitCheck(int ctrlId, int value) override;
    void LoadSequencerEntry(int index) override;
    void ReadRoiBack() override;
    void UpdateExposureLimits() override;
    void BeforeFullRead(ReadKind kind) override;
    void AfterFullRead(ReadKind kind) override;
    void SetUpListItemData() override;
    void OverrideSpinRange(int ctrlId, int& minValue, int& maxValue) override;

private:
    std::vector<PageHooks*> members_;
};

}  // namespace zz
