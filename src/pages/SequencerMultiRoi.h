#pragma once
// The sequencer and multi-ROI page: the staged sequencer entry with its indexed read and write,
// the entry binning and fit checks, the sequencer mode and type, and the multi-ROI mode rule.
// The entry's exposure and gain enable rules and the reset rule live in SequencerRules.
#include <array>
#include <string_view>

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
    static constexpr int kEntryIndexSpin = 2780;
    static constexpr int kReadActiveIndex = 2569;  // SQIDX
    static constexpr int kActiveIndex = 2570;
    static constexpr int kReset = 2571;  // SQRST
    static constexpr int kWriteEntry = 2806;

    // The staged entry fields.
    static constexpr int kFrameCount = 2781;  // SQF
    static constexpr int kNextIndex = 2783;   // SQNI
    static constexpr int kWidth = 2785;       // SQW
    static constexpr int kWidthSpin = 2786;
    static constexpr int kHeight = 2787;  // SQH
    static constexpr int kHeightSpin = 2788;
    static constexpr int kOffsetX = 2789;  // SQOX
    static constexpr int kOffsetXSpin = 2790;
    static constexpr int kOffsetY = 2791;  // SQOY
    static constexpr int kOffsetYSpin = 2792;
    static constexpr int kAnalogAll = 2793;       // SQGA
    static constexpr int kExposureCommon = 2795;  // SQPE
    static constexpr int kBlackLevel = 2800;      // SQBL
    static constexpr int kAnalogRed = 2802;       // SQGR
    static constexpr int kAnalogBlue = 2804;      // SQGB
    static constexpr int kExposureRed = 2912;     // SQPER
    static constexpr int kExposureGreen = 2914;   // SQPEG
    static constexpr int kExposureBlue = 2916;    // SQPEB
    static constexpr int kAnalogGreen = 2918;     // SQGG
    static constexpr int kLutEnable = 2799;       // SQLUT
    static constexpr std::array<int, 4> kEntryRegion = {kWidth, kHeight, kOffsetX, kOffsetY};

    // The multi-ROI columns "Index 1" and "Index 2" (width, height, offset X, offset Y and their
    // spinners): the model feature kFeatureMultiRoiFirstPair.
    static constexpr std::array<int, 16> kFirstRoiColumns = {2712, 2713, 2720, 2721, 2728, 2729,
                                                             2736, 2737, 2714, 2715, 2722, 2723,
                                                             2730, 2731, 2738, 2739};

    static constexpr int kModeTimeoutMs = 5000;
    static constexpr int kShortTimeoutMs = 500;
    static constexpr int kEntryCount = 128;

    explicit SequencerMultiRoi(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "SequencerMultiRoi"; }
    Ids Owned(PageEvent event) const override;

    void ReplaceListChange(int ctrlId) override;
    void BeforeListChange(int ctrlId) override;
    void AfterListChange(int ctrlId) override;
    void ButtonAction(int ctrlId) override;
    bool SequencerEntryFitCheck(int ctrlId, int value) override;
    void ApplyModelLayout() override;
    // The index spinner covers every entry (1 .. 128), not the binding's 1 .. 32.
    void OverrideSpinRange(int ctrlId, int& minValue, int& maxValue) override;

    // Reads sequencer entry index into the entry fields (nothing before the first connection).
    void LoadSequencerEntry(int index);
    // Writes every field of the entry shown in the index field, then reads it back.
    void WriteSequencerEntry();
    // Sequencer and multi-ROI mode exclude each other: each mode list is enabled only while the
    // other mode is "Off".
    void ApplyModeExclusionRule();

private:
    // One field of an entry: "SQW5?" reads it, "SQW5=1024" writes it.
    bool ReadField(std::string_view mnemonic, int index, int& value);
    void WriteField(std::string_view mnemonic, int index, int value);
    // Halves or doubles a pair of entry fields for a binning change.
    void RescalePair(int sizeField, int offsetField, bool halve, int smallestSize);
    void UpdateEntryExposureLimits();

    static constexpr std::array<int, 2> kReplaceLists = {kSequencerMode, kSequencerType};
    static constexpr std::array<int, 3> kBeforeLists = {kMultiRoiMode, kEntryBinningH,
                                                        kEntryBinningV};
    static constexpr std::array<int, 2> kAfterLists = {kEntryBinningH, kEntryBinningV};
    static constexpr std::array<int, 3> kButtons = {kReadActiveIndex, kReset, kWriteEntry};
};

}  // namespace zz
