/*
 * Drives the sequencer and multi-ROI page. The page routes list, button and fit-check events here
 * through the ids that Owned reports. The staged sequencer entry is read and written one field at
 * a time with indexed query and set lines, in the order the tables below fix. Model-dependent
 * binning and colour gains, and the analog gains that depend on individual gain, are handled
 * between those tables. A write always ends with a read of the same entry, so the fields show what
 * the camera kept.
 */
#include "pages/SequencerMultiRoi.h"

#include <algorithm>
#include <string>

#include "command/CameraIdentity.h"
#include "command/CommandText.h"
#include "pages/ExposureLimits.h"
#include "pages/SequencerRules.h"

namespace zz {

namespace {

// Pairs a page control with the mnemonic that names it in the indexed entry lines.
struct EntryField {
    int ctrlId;
    const char* mnemonic;
};

// The entry fields read and written alike, in wire order, around the model-dependent ones.
constexpr EntryField kLeadingFields[] = {{SequencerMultiRoi::kFrameCount, "SQF"},
                                         {SequencerMultiRoi::kNextIndex, "SQNI"}};
constexpr EntryField kRegionFields[] = {{SequencerMultiRoi::kWidth, "SQW"},
                                        {SequencerMultiRoi::kHeight, "SQH"},
                                        {SequencerMultiRoi::kOffsetX, "SQOX"},
                                        {SequencerMultiRoi::kOffsetY, "SQOY"}};
constexpr EntryField kExposureFields[] = {{SequencerMultiRoi::kExposureCommon, "SQPE"},
                                          {SequencerMultiRoi::kExposureRed, "SQPER"},
                                          {SequencerMultiRoi::kExposureGreen, "SQPEG"},
                                          {SequencerMultiRoi::kExposureBlue, "SQPEB"}};

constexpr int kAnalogNeutral = 100;  // what a gain the mode does not use shows

// A region field with its partner on the same axis and the spinners the fit check moves.
struct RegionFit {
    int field;
    int spinner;
    int partner;
    int partnerSpinner;
    int partnerMinimum;  // low end of the partner's spinner range after a fit
    bool horizontal;
};

// One row per region field. SequencerEntryFitCheck finds the edited field here and, when it fits,
// limits the partner's spinner to what is left of the axis.
constexpr RegionFit kFits[] = {
    {SequencerMultiRoi::kWidth, SequencerMultiRoi::kWidthSpin, SequencerMultiRoi::kOffsetX,
     SequencerMultiRoi::kOffsetXSpin, 0, true},
    {SequencerMultiRoi::kOffsetX, SequencerMultiRoi::kOffsetXSpin, SequencerMultiRoi::kWidth,
     SequencerMultiRoi::kWidthSpin, 96, true},
    {SequencerMultiRoi::kHeight, SequencerMultiRoi::kHeightSpin, SequencerMultiRoi::kOffsetY,
     SequencerMultiRoi::kOffsetYSpin, 0, false},
    {SequencerMultiRoi::kOffsetY, SequencerMultiRoi::kOffsetYSpin, SequencerMultiRoi::kHeight,
     SequencerMultiRoi::kHeightSpin, 8, false},
};

constexpr int kMinWidth = 96;

}  // namespace

Ids SequencerMultiRoi::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::ReplaceListChange: return kReplaceLists;
        case PageEvent::BeforeListChange: return kBeforeLists;
        case PageEvent::AfterListChange: return kAfterLists;
        case PageEvent::ButtonAction: return kButtons;
        case PageEvent::SequencerEntryFitCheck: return kEntryRegion;
        default: return {};
    }
}

// ---- Indexed entry access ------------------------------------------------------------------

bool SequencerMultiRoi::ReadField(std::string_view mnemonic, int index, int& value) {
    // Builds the indexed query line and lets the context parse the answer into value; on false,
    // value must not be used.
    return ctx_.Request(IndexedQueryLine(std::string(mnemonic), index), value);
}

void SequencerMultiRoi::WriteField(std::string_view mnemonic, int index, int value) {
    // A missing "COMPLETE" is reported by the engine; the other fields are still written.
    ctx_.SendAndWait(IndexedSetLine(std::string(mnemonic), index, value));
}

// A field whose read fails keeps its previous contents. value is shared across reads but is stored
// only after a successful read.
void SequencerMultiRoi::LoadSequencerEntry(int index) {
    if (!ctx_.State().connected) return;
    const bool supported = ctx_.Identity().IsSupportedModel();
    const bool individualGain = ctx_.IndividualGainOn();
    int value = 0;
    auto load = [&](const EntryField& field) {
        if (ReadField(field.mnemonic, index, value)) ctx_.StoreAndShow(field.ctrlId, value);
    };

    for (const EntryField& field : kLeadingFields) load(field);
    if (supported) {
        // The binning lists hold the codes 1 and 2 as item data.
        load({kEntryBinningH, "SQHB"});
        load({kEntryBinningV, "SQVB"});
        // The sequencer spin ranges are applied again once the binning lists hold this entry's
        // codes, before the region fields are loaded.
        ctx_.ApplySequencerSpinRanges();
    }
    for (const EntryField& field : kRegionFields) load(field);
    // The camera's all-gain is shown only while individual gain is off; otherwise the field shows
    // 100. SQGG below is the mirror case.
    if (ReadField("SQGA", index, value)) {
        ctx_.StoreAndShow(kAnalogAll, individualGain ? kAnalogNeutral : value);
    }
    for (const EntryField& field : kExposureFields) load(field);
    load({kLutEnable, "SQLUT"});
    load({kBlackLevel, "SQBL"});
    if (supported) {
        load({kAnalogRed, "SQGR"});
        if (ReadField("SQGG", index, value)) {
            ctx_.StoreAndShow(kAnalogGreen, individualGain ? value : kAnalogNeutral);
        }
        load({kAnalogBlue, "SQGB"});
    }
    // Every field now holds what the camera reported, so all of them are marked sent.
    ctx_.MarkAllSent();
}

// Takes the entry index from the index field and sends each field's edited number; a failed set
// does not stop the rest. Example: index 5 with width 1024 gives the SQW5=1024 line.
void SequencerMultiRoi::WriteSequencerEntry() {
    const int index = ctx_.EditNumber(kEntryIndex);
    const bool individualGain = ctx_.IndividualGainOn();
    auto write = [&](const EntryField& field) {
        WriteField(field.mnemonic, index, ctx_.EditNumber(field.ctrlId));
    };

    for (const EntryField& field : kLeadingFields) write(field);
    if (ctx_.Identity().IsSupportedModel()) {
        // List selections 0 and 1 become the binning codes 1 and 2 that LoadSequencerEntry reads
        // back.
        WriteField("SQHB", index, ctx_.Selection(kEntryBinningH) + 1);
        WriteField("SQVB", index, ctx_.Selection(kEntryBinningV) + 1);
    }
    for (const EntryField& field : kRegionFields) {
        // An empty region would stop the sequencer; a size of 0 is never sent.
        const bool size = field.ctrlId == kWidth || field.ctrlId == kHeight;
        if (size && ctx_.EditNumber(field.ctrlId) == 0) continue;
        write(field);
    }
    // Only one of the all and green analog gains is written: the one that is enabled for the
    // current individual-gain mode.
    if (!individualGain) write({kAnalogAll, "SQGA"});
    for (const EntryField& field : kExposureFields) write(field);
    WriteField("SQLUT", index, ctx_.Selection(kLutEnable));
    write({kBlackLevel, "SQBL"});
    write({kAnalogRed, "SQGR"});
    write({kAnalogBlue, "SQGB"});
    if (individualGain) write({kAnalogGreen, "SQGG"});

    LoadSequencerEntry(index);
}

// ---- Entry fields --------------------------------------------------------------------------

bool SequencerMultiRoi::SequencerEntryFitCheck(int ctrlId, int value) {
    // Controls that are not region fields find no row and pass unchecked.
    const RegionFit* fit = nullptr;
    for (const RegionFit& each : kFits) {
        if (each.field == ctrlId) fit = &each;
    }
    if (fit == nullptr) return true;

    const int binning = ctx_.BinningFactor(fit->horizontal ? kEntryBinningH : kEntryBinningV);
    // The limit is the axis length in binned pixels: a sensor 2048 wide with horizontal binning 2
    // gives 1024.
    const int limit = (fit->horizontal ? ctx_.SensorWidth() : ctx_.SensorHeight()) / binning;
    // The partner as its own commit would step it.
    int partner = ctx_.EditNumber(fit->partner);
    // Horizontal partners round down to a multiple of 16 without binning or 8 with it, and
    // vertical partners to an even number. An offset X of 50 counts as 48 at binning 1.
    partner &= fit->horizontal ? (binning == 1 ? ~15 : ~7) : ~1;

    // Example with limit 2048 and partner 48: a width of 1000 fits and the offset spinner becomes
    // 0 .. 1048. A width of 2010 does not fit, and the field shows 2000.
    bool fits = value + partner <= limit;
    if (fits) {
        ctx_.SetSpinRange(fit->partnerSpinner, fit->partnerMinimum, limit - value);
    } else {
        // The field is corrected to what still fits; nothing is sent.
        ctx_.Show(fit->spinner, limit - partner);
        ctx_.Show(ctrlId, limit - partner);
    }
    // A width edit also resets the width spinner's lower bound to the binned minimum width and
    // keeps its upper bound. If the spinner has no state, nothing changes.
    if (ctrlId == kWidth) {
        const ControlState* spinner = ctx_.Model().Find(kWidthSpin);
        if (spinner != nullptr) {
            ctx_.SetSpinRange(kWidthSpin, kMinWidth / ctx_.BinningFactor(kEntryBinningH),
                              spinner->rangeMax);
        }
    }
    return fits;
}

// Example for halving: width 1024 and offset X 64 become 512 and 32; doubling reverses this. A
// rescaled size below smallestSize is set to 8. Only the shown text changes.
void SequencerMultiRoi::RescalePair(int sizeField, int offsetField, bool halve, int smallestSize) {
    auto rescale = [&](int field) {
        const int value = ctx_.EditNumber(field);
        return halve ? value / 2 : value * 2;
    };
    int size = rescale(sizeField);
    if (size < smallestSize) size = 8;
    ctx_.SetText(sizeField, std::to_string(size));
    ctx_.SetText(offsetField, std::to_string(rescale(offsetField)));
}

// Every sequencer exposure gets the floor that ExposureLimits computes as its minimum and the
// fixed maximum as its top. ApplySpinRanges then carries these table limits to the spinners.
void SequencerMultiRoi::UpdateEntryExposureLimits() {
    ExposureLimits limits(ctx_);
    const int floor = limits.Floor();
    for (int id : ExposureLimits::kSequencerExposures) {
        ctx_.Table().SetMinMax(id, floor, ExposureLimits::kMaximum);
    }
    ctx_.ApplySpinRanges();
}

// ---- Lists -----------------------------------------------------------------------------------

void SequencerMultiRoi::ReplaceListChange(int ctrlId) {
    const int selection = ctx_.Selection(ctrlId);
    if (ctrlId == kSequencerMode) {
        // The mode set gets the longer 5000 ms timeout. Once the mode is stored, the mode
        // exclusion and the reset button follow it.
        ctx_.SendSetLine("SQM", selection, kModeTimeoutMs);
        ctx_.Store(kSequencerMode, selection);
        ctx_.MarkAllSent();
        ApplyModeExclusionRule();
        SequencerRules(ctx_).ApplyResetRule();
    } else if (ctrlId == kSequencerType) {
        ctx_.SendSetLine("SQSEL", selection);
        ctx_.Store(kSequencerType, selection);
        ctx_.MarkAllSent();
    }
}

void SequencerMultiRoi::BeforeListChange(int ctrlId) {
    switch (ctrlId) {
        case kMultiRoiMode: ctx_.Enable(kSequencerMode, ctx_.Selection(kMultiRoiMode) == 0); break;
        case kEntryBinningH:
        case kEntryBinningV: {
            // Factor 2 halves the pair; any other factor doubles it.
            const int factor = ctx_.BinningFactor(ctrlId);
            // Choosing the entry that is already in force must not halve or double again.
            if (factor == ctx_.Stored(ctrlId)) break;
            if (ctrlId == kEntryBinningH) {
                RescalePair(kWidth, kOffsetX, factor == 2, 0);
            } else {
                RescalePair(kHeight, kOffsetY, factor == 2, 2);
            }
            // The spin ranges follow the new binning at once; the exposure limits are updated in
            // AfterListChange.
            ctx_.ApplySequencerSpinRanges();
            break;
        }
        default: break;
    }
}

void SequencerMultiRoi::AfterListChange(int ctrlId) {
    if (ctrlId == kEntryBinningH || ctrlId == kEntryBinningV) UpdateEntryExposureLimits();
}

// ---- Buttons and rules ---------------------------------------------------------------------

void SequencerMultiRoi::ButtonAction(int ctrlId) {
    switch (ctrlId) {
        case kReadActiveIndex: {
            int value = 0;
            // The active index is shown only when SQIDX answers within 500 ms; otherwise the field
            // keeps its text.
            if (ctx_.Query("SQIDX", value, kShortTimeoutMs)) {
                ctx_.SetText(kActiveIndex, std::to_string(value));
            }
            break;
        }
        case kReset: ctx_.Set("SQRST", 0, kShortTimeoutMs); break;
        case kWriteEntry: WriteSequencerEntry(); break;
        default: break;
    }
}

void SequencerMultiRoi::ApplyModeExclusionRule() {
    ctx_.Enable(kMultiRoiMode, ctx_.Selection(kSequencerMode) != 1);
    ctx_.Enable(kSequencerMode, ctx_.Selection(kMultiRoiMode) != 1);
}

void SequencerMultiRoi::OverrideSpinRange(int ctrlId, int& minValue, int& maxValue) {
    if (ctrlId != kEntryIndex) return;
    minValue = 1;
    maxValue = kEntryCount;
}

void SequencerMultiRoi::ApplyModelLayout() {
    // The 16 first-pair multi-ROI columns are enabled only when the model reports that feature.
    ctx_.Enable(kFirstRoiColumns, ctx_.Identity().Info().Has(kFeatureMultiRoiFirstPair));
}

}  // namespace zz
