#pragma once
// The sequencer and multi-ROI page: the staged sequencer entry with its indexed read and write,
// the entry binning and fit checks, the sequencer mode and type, and the multi-ROI mode rule.
// The entry's exposure and gain enable rules and the reset rule live in SequencerRules.
#include <array>

#include "pages/PageUnit.h"

namespace zz {

class SequencerMultiRoi : public PageUnit {
public:
    static constexpr int kSequencerMode = 2901;  // SQM
    static constexpr int kSequencerType = 2902;  // SQSEL
    static constexpr int kMultiRoiMode = 5174;   // MRMD
    static constexpr int kEntryBinningH = 2797;  // SQHB
    static constexpr int kEntryBinningV = 2798;  // SQVB
    static constexpr int kEntryIndex = 2779;
    static constexpr int kReadActiveIndex = 2569;  // SQIDX
    static constexpr int kReset = 2571;            // SQRST
    static constexpr int kWriteEntry = 2806;
    static constexpr std::array<int, 4> kEntryRegion = {2785, 2787, 2789,
                                                        2791};  // SQW SQH SQOX SQOY

    explicit SequencerMultiRoi(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "SequencerMultiRoi"; }
    Ids Owned(PageEvent event) const override;

    // Not yet built: the handlers of this page.
    void ReplaceListChange(int /*ctrlId*/) override {}
    void BeforeListChange(int /*ctrlId*/) override {}
    void AfterListChange(int /*ctrlId*/) override {}
    void ButtonAction(int /*ctrlId*/) override {}
    bool SequencerEntryFitCheck(int /*ctrlId*/, int /*value*/) override { return true; }

    // Reads sequencer entry index into the entry fields.
    void LoadSequencerEntry(int /*index*/) {}

private:
    static constexpr std::array<int, 2> kReplaceLists = {kSequencerMode, kSequencerType};
    static constexpr std::array<int, 3> kBeforeLists = {kMultiRoiMode, kEntryBinningH,
                                                        kEntryBinningV};
    static constexpr std::array<int, 2> kAfterLists = {kEntryBinningH, kEntryBinningV};
    static constexpr std::array<int, 3> kButtons = {kReadActiveIndex, kReset, kWriteEntry};
};

}  // namespace zz
