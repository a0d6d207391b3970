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
    // The staged entry fields.
    static constexpr std::array<int, 4> kEntryRegion = {
        ctl::kSequencerSettingsWidth, ctl::kSequencerSettingsHeight, ctl::kSequencerSettingsOffsetX,
        ctl::kSequencerSettingsOffsetY};

    // The multi-ROI columns "Index 1" and "Index 2" (width, height, offset X, offset Y and their
    // spinners): the model feature kFeatureMultiRoiFirstPair.
    static constexpr std::array<int, 16> kFirstRoiColumns = {
        ctl::kMultiROIWidthIndex1,   ctl::kMultiROIWidthIndex1Spin,
        ctl::kMultiROIHeightIndex1,  ctl::kMultiROIHeightIndex1Spin,
        ctl::kMultiROIOffsetXIndex1, ctl::kMultiROIOffsetXIndex1Spin,
        ctl::kMultiROIOffsetYIndex1, ctl::kMultiROIOffsetYIndex1Spin,
        ctl::kMultiROIWidthIndex2,   ctl::kMultiROIWidthIndex2Spin,
        ctl::kMultiROIHeightIndex2,  ctl::kMultiROIHeightIndex2Spin,
        ctl::kMultiROIOffsetXIndex2, ctl::kMultiROIOffsetXIndex2Spin,
        ctl::kMultiROIOffsetYIndex2, ctl::kMultiROIOffsetYIndex2Spin};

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

    static constexpr std::array<int, 2> kReplaceLists = {ctl::kSequencerControlMode,
                                                         ctl::kSequencerControlType};
    static constexpr std::array<int, 3> kBeforeLists = {
        ctl::kMultiROIMode, ctl::kSequencerSettingsBinningH, ctl::kSequencerSettingsBinningV};
    static constexpr std::array<int, 2> kAfterLists = {ctl::kSequencerSettingsBinningH,
                                                       ctl::kSequencerSettingsBinningV};
    static constexpr std::array<int, 3> kButtons = {ctl::kSequencerControlReadActiveIndexButton,
                                                    ctl::kSequencerControlResetButton,
                                                    ctl::kSequencerSettingsWriteButton};
};

}  // namespace zz
