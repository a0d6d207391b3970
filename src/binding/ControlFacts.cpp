/*
 * Holds the per-control fact table as a compile-time array and answers questions about one control
 * by binary search over it. Each row pairs a control id with a bit set of ControlFact flags and
 * the ModelFeature the control belongs to. The compile-time check below keeps the rows in strictly
 * increasing id order, which the search depends on. Find is the single lookup, and Has, FeatureOf
 * and OnModel are built on it. A control without a row therefore reads as having no facts and as
 * belonging to kFeatureEveryModel. begin and end expose the raw rows in id order.
 */
#include "binding/ControlFacts.h"

#include <algorithm>
#include <iterator>

#include "resources/ControlIds.h"

namespace zz {

namespace {

// clang-format off
constexpr ControlFactRow kRows[] = {
    {ctl::kImageFormatPixelFormat, kFactItemData, kFeatureEveryModel},
    {ctl::kBinningHorizontal, kFactNotFlushed, kFeatureEveryModel},
    {ctl::kCameraLinkConfiguration, kFactItemData, kFeatureEveryModel},
    {ctl::kBinningVertical, kFactNotFlushed, kFeatureEveryModel},
    {ctl::kNoControl1416, kFactStaged, kFeatureEveryModel},
    {ctl::kBlemishWhiteRedIndex, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteGreenIndex, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteRedHorizontal, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteGreenHorizontal, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kNoControl1434, kFactStaged, kFeatureEveryModel},
    {ctl::kBlemishWhiteRedVertical, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteGreenVertical, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteBlueHorizontal, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishBlackHorizontalIndex, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteBlueIndex, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishBlackHorizontal, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteBlueVertical, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishBlackVerticalIndex, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishBlackVertical, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kNoControl1547, kFactStaged, kFeatureEveryModel},
    {ctl::kNoControl1549, kFactStaged, kFeatureEveryModel},
    {ctl::kNoControl1567, kFactStaged, kFeatureEveryModel},
    {ctl::kNoControl1569, kFactStaged, kFeatureEveryModel},
    {ctl::kRow1773, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1777, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1781, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1788, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1795, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1802, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1822, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1828, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1830, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1832, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1834, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1836, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowALCCM, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowALCS, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1900, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1901, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1902, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowBOCM3, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowBOCM4, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1934, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1935, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowDBSTO1, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow1939, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowDBSTO2, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowPGINV0, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowPGINV1, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowPGINV2, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowPGINV3, kFactNotRead, kFeatureEveryModel},
    {ctl::kLUTIndexR, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kLUTDataR, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kLUTIndexG, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kLUTDataG, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kLUTIndexB, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kLUTDataB, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kRow2551, kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteHorizontalIndex, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteHorizontal, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteVerticalIndex, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kBlemishWhiteVertical, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kRowSQLUT, kFactNotRead, kFeatureEveryModel},
    {ctl::kCameraLinkClockFrequency, kFactItemData, kFeatureEveryModel},
    {ctl::kRowFAS, kFactNotRead, kFeatureEveryModel},
    {ctl::kRowABG, kFactNotRead, kFeatureEveryModel},
    {ctl::kColorMatrixRR, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorMatrixRG, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorMatrixRB, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorMatrixGR, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorMatrixGG, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorMatrixGB, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorMatrixBR, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorMatrixBG, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorMatrixBB, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorEnhancerRed, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorEnhancerCyan, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorEnhancerGreen, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kEdgeEnhancerEnable, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorEnhancerEnable, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorEnhancerMagenta, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorEnhancerBlue, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kColorEnhancerYellow, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kEdgeEnhancerLevel, kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kMultiROIWidthIndex1, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIWidthIndex2, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIWidthIndex3, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIWidthIndex4, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIHeightIndex1, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIHeightIndex2, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIHeightIndex3, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIHeightIndex4, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetXIndex1, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetXIndex2, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetXIndex3, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetXIndex4, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetYIndex1, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetYIndex2, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetYIndex3, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetYIndex4, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIWidthIndex5, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIHeightIndex5, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetXIndex5, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetYIndex5, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIWidthIndex6, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIHeightIndex6, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetXIndex6, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetYIndex6, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIWidthIndex7, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIHeightIndex7, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetXIndex7, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetYIndex7, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIWidthIndex8, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIHeightIndex8, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetXIndex8, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIOffsetYIndex8, kFactNoFact, kFeatureMultiRoi},
    {ctl::kSequencerSettingsIndex, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsFrameCount, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsNextIndex, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsWidth, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsHeight, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsOffsetX, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsOffsetY, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsAnalogAllGain, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsCommonExposureTime, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsBinningH, kFactItemData | kFactNotFlushed | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsBinningV, kFactItemData | kFactNotFlushed | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsLutEnable, kFactNotFlushed | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsBlackLevel, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsAnalogRedGain, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsAnalogBlueGain, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kCounter0ResetButton, kFactNotRead, kFeatureEveryModel},
    {ctl::kCounter0ReadButton, kFactNotRead, kFeatureEveryModel},
    {ctl::kCounter1ResetButton, kFactNotRead, kFeatureEveryModel},
    {ctl::kCounter1ReadButton, kFactNotRead, kFeatureEveryModel},
    {ctl::kCounter2ResetButton, kFactNotRead, kFeatureEveryModel},
    {ctl::kCounter2ReadButton, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow2878, kFactNotRead, kFeatureEveryModel},
    {ctl::kRow2880, kFactNotRead, kFeatureEveryModel},
    {ctl::kSupportedBaudRateMaxRate, kFactNotRead | kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kRowMRMD2, kFactNotRead | kFactNoSpinRange, kFeatureEveryModel},
    {ctl::kSequencerSettingsRedExposureTime, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsGreenExposureTime, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsBlueExposureTime, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kSequencerSettingsAnalogGreenGain, kFactStaged | kFactNotRead, kFeatureEveryModel},
    {ctl::kReverseX, kFactNoFact, kFeatureReverse},
    {ctl::kReverseY, kFactNoFact, kFeatureReverse},
    {ctl::kImageFormatROICentered, kFactNoFact, kFeatureRoiCentring},
    {ctl::kImageFormatFD2x2BinningMode, kFactNoFact, kFeatureFdBinning},
    {ctl::kCameraLinkTapGeometry, kFactNoFact, kFeatureTapGeometry},
    {ctl::kImageScalingMode, kFactNotRead, kFeatureEveryModel},
    {ctl::kImageScalingSumMode, kFactNotRead, kFeatureEveryModel},
    {ctl::kImageScalingHorizontal, kFactNoFact, kFeatureImageScaling},
    {ctl::kImageScalingVertical, kFactNoFact, kFeatureImageScaling},
    {ctl::kOverlayMode, kFactNoFact, kFeatureOverlay},
    {ctl::kLineSourceLine3OptOut2Source, kFactNoFact, kFeatureExtraLineSources},
    {ctl::kLineSourceLine3OptOut2Inverter, kFactNoFact, kFeatureExtraLineSources},
    {ctl::kLineSourceLine8TTLOut2Source, kFactNoFact, kFeatureExtraLineSources},
    {ctl::kLineSourceLine8TTLOut2Inverter, kFactNoFact, kFeatureExtraLineSources},
    {ctl::kPixelShiftAlignmentMode, kFactNoFact, kFeaturePixelShift},
    {ctl::kPixelShiftAlignmentHorizontalR, kFactNoFact, kFeaturePixelShift},
    {ctl::kPixelShiftAlignmentHorizontalB, kFactNoFact, kFeaturePixelShift},
    {ctl::kPixelShiftAlignmentVerticalR, kFactNoFact, kFeaturePixelShift},
    {ctl::kPixelShiftAlignmentVerticalB, kFactNoFact, kFeaturePixelShift},
    {ctl::kPixelShiftCheckMode, kFactNoFact, kFeaturePixelShift},
    {ctl::kChromaticAberrationMode, kFactNoFact, kFeatureChromaticAberration},
    {ctl::kChromaticAberrationPresetR, kFactNoFact, kFeatureChromaticAberration},
    {ctl::kChromaticAberrationPresetB, kFactNoFact, kFeatureChromaticAberration},
    {ctl::kChromaticAberrationCoeffR, kFactNoFact, kFeatureChromaticAberration},
    {ctl::kChromaticAberrationCoeffB, kFactNoFact, kFeatureChromaticAberration},
    {ctl::kChromaticAberrationOffsetH, kFactNoFact, kFeatureChromaticAberration},
    {ctl::kChromaticAberrationOffsetV, kFactNoFact, kFeatureChromaticAberration},
    {ctl::kMultiROIMode, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIHEnable, kFactNoFact, kFeatureMultiRoi},
    {ctl::kMultiROIVEnable, kFactNoFact, kFeatureMultiRoi},
};
// clang-format on

constexpr bool SortedById() {
    // Compares each row with the one before it, so a table of one row passes trivially; for ids 5,
    // 9, 9 the check fails at i = 2, and for 5, 12, 9 it fails at i = 2 as well.
    for (size_t i = 1; i < std::size(kRows); ++i) {
        // Using >= rather than > rejects two kinds of table error with one test: a row placed out
        // of order, and a second row for the same control id.
        if (kRows[i - 1].ctrlId >= kRows[i].ctrlId) return false;
    }
    // Reached only when every adjacent pair is strictly increasing, so the table is sorted and
    // holds at most one row per id.
    return true;
}
// Evaluated at compile time, so a new row placed out of order, or a second row for an existing id,
// stops the build. Without this, Find's binary search could step past a row that exists and report
// the control as having no facts and belonging to every model. The uniqueness half matters too:
// with two rows for an id, lower_bound lands on the first, and the second row's facts and feature
// would be ignored.
static_assert(SortedById(), "control fact rows must be sorted by id, one row per control");

}  // namespace

// Returns pointers into the static array, which live for the whole program, so callers and tests
// may keep them; Find searches exactly this range.
const ControlFactRow* ControlFacts::begin() { return std::begin(kRows); }
// One past the last row; Find compares against it to tell a miss from a hit at the last row.
const ControlFactRow* ControlFacts::end() { return std::end(kRows); }

// Answers in logarithmic time over the sorted rows and returns nullptr for a control with no row.
// The other lookups go through it, so its miss result decides their defaults.
const ControlFactRow* ControlFacts::Find(int ctrlId) {
    // lower_bound with the comparator r.ctrlId < id yields the first row whose id is not below
    // ctrlId. With rows 10, 20, 30, searching 20 lands on row 20, searching 25 lands on row 30,
    // and searching 40 lands on end(). The lambda takes the row first and the id second, the
    // argument order lower_bound uses.
    const ControlFactRow* row = std::lower_bound(
        begin(), end(), ctrlId, [](const ControlFactRow& r, int id) { return r.ctrlId < id; });
    // Both tests are needed. end() must be checked before the dereference. The id must also be
    // compared, because lower_bound gives the insertion point, not a match: searching 25 in the
    // example lands on row 30, which is a different control and yields nullptr.
    return row != end() && row->ctrlId == ctrlId ? row : nullptr;
}

// A pure mask test, so a control with no row and the value kFactNoFact both answer false.
bool ControlFacts::Has(int ctrlId, ControlFact fact) {
    // The row is looked up once, and its whole flag word is then masked.
    const ControlFactRow* row = Find(ctrlId);
    // Any overlap counts. A row holding kFactStaged | kFactNotRead has the value 1 | 8 = 9, so
    // Has(id, kFactNotRead) gives 9 & 8 = 8 and is true, while Has(id, kFactItemData) gives 9 & 2
    // = 0 and is false. Passing several OR-ed flags is therefore true when any one of them is set,
    // not all.
    return row != nullptr && (row->facts & fact) != 0;
}

// Rows carry a feature even when their facts are kFactNoFact, such as the multi-ROI, reverse and
// pixel-shift controls. For those controls the row exists only to tie them to a model feature.
ModelFeature ControlFacts::FeatureOf(int ctrlId) {
    // Same lookup as Has; a row's facts play no part here, only its feature field.
    const ControlFactRow* row = Find(ctrlId);
    // A missing row falls back to kFeatureEveryModel, the value most rows also carry explicitly.
    // Leaving a control out of the table and giving it a kFeatureEveryModel row with no facts
    // therefore answer alike here and in Has.
    return row != nullptr ? row->feature : kFeatureEveryModel;
}

// The answer depends on the model's feature set: the control's feature comes from FeatureOf, so a
// control without a row asks about kFeatureEveryModel.
bool ControlFacts::OnModel(int ctrlId, int model) {
    // The model number is handed to CameraModels::Of unchanged, and its Has answers for the
    // feature, so the table decides only which feature is asked about, never which models have it.
    return CameraModels::Of(model).Has(FeatureOf(ctrlId));
}

}  // namespace zz
