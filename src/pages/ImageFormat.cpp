#include "pages/ImageFormat.h"

#include "command/CameraIdentity.h"
#include "command/CommandText.h"

namespace zz {

namespace {

struct RegionField {
    int field;
    int spinner;
    int partner;         // the field that shares the axis
    int partnerSpinner;  // its spinner, re-ranged when this value is taken
    int partnerMinimum;  // the low end of that range
    bool horizontal;
};

constexpr RegionField kRegion[] = {
    {ctl::kImageFormatOffsetY, ctl::kImageFormatOffsetYSpin, ctl::kImageFormatHeight,
     ctl::kImageFormatHeightSpin, ImageFormat::kMinHeight, false},
    {ctl::kImageFormatHeight, ctl::kImageFormatHeightSpin, ctl::kImageFormatOffsetY,
     ctl::kImageFormatOffsetYSpin, 0, false},
    {ctl::kImageFormatOffsetX, ctl::kImageFormatOffsetXSpin, ctl::kImageFormatWidth,
     ctl::kImageFormatWidthSpin, ImageFormat::kMinWidth, true},
    {ctl::kImageFormatWidth, ctl::kImageFormatWidthSpin, ctl::kImageFormatOffsetX,
     ctl::kImageFormatOffsetXSpin, 0, true},
};

// The region as the camera reports it, in the order it is read back.
constexpr struct {
    int field;
    const char* mnemonic;
} kReadBack[] = {{ctl::kImageFormatHeight, "HTL"},
                 {ctl::kImageFormatWidth, "WTC"},
                 {ctl::kImageFormatOffsetY, "OFL"},
                 {ctl::kImageFormatOffsetX, "OFC"}};

// Test patterns of a supported model; the colour bars sit at 4, 5 and 6.
constexpr int kColourBarPosition = 4;
constexpr const char* kColourBars[] = {"HorizontalColorbar", "VerticalColorbar",
                                       "HorizontalColorbarMoving"};

}  // namespace

Ids ImageFormat::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::BeforeListChange: return kBeforeLists;
        case PageEvent::RoiFitCheck: return kRegionFields;
        default: return {};
    }
}

void ImageFormat::BeforeListChange(int ctrlId) {
    if (ctrlId == ctl::kBinningHorizontal || ctrlId == ctl::kBinningVertical) OnBinning(ctrlId);
}

void ImageFormat::OnBinning(int listId) {
    const bool horizontal = listId == ctl::kBinningHorizontal;
    const char* mnemonic = horizontal ? "HB" : "VB";
    ctx_.SendSetLine(mnemonic, ctx_.Selection(listId) + 1);
    int factor = 0;
    if (ctx_.Query(mnemonic, factor)) {
        ctx_.Store(listId, factor);
        ctx_.Select(listId, factor - 1);
    }
    // The width's lower limit halves with horizontal binning.
    if (horizontal) ctx_.ApplySpinRanges();
    // The dispatcher stores the selection without sending it and then reads the region back.
}

bool ImageFormat::RoiFitCheck(int ctrlId, int value) {
    for (const RegionField& region : kRegion) {
        if (region.field != ctrlId) continue;
        const int limit = region.horizontal ? ctx_.SensorWidth() : ctx_.SensorHeight();
        if (value + ctx_.Stored(region.partner) > limit) {
            // Refused silently: the field shows the value it had.
            const int previous = ctx_.Stored(region.field);
            ctx_.Show(region.spinner, previous);
            ctx_.Show(region.field, previous);
            return false;
        }
        // Spins of the partner stay inside the sensor from now on.
        ctx_.SetSpinRange(region.partnerSpinner, region.partnerMinimum, limit - value);
        return true;
    }
    return true;
}

void ImageFormat::ReadRoiBack() {
    // The camera may have moved the region itself (binning, fitting).
    for (const auto& read : kReadBack) {
        int value = 0;
        if (!ctx_.Request(QueryLine(read.mnemonic), value)) continue;
        ctx_.StoreAndShow(read.field, value);
        ctx_.MarkAllSent();
    }
}

void ImageFormat::ApplyModelLayout() { ApplyTestPatternList(); }

void ImageFormat::ApplyTestPatternList() {
    if (ctx_.Identity().IsSupportedModel()) {
        for (int i = 0; i < 3; ++i) {
            ctx_.InsertEntryIfMissing(ctl::kTestPattern, kColourBarPosition + i, kColourBars[i]);
        }
    } else {
        for (const char* bar : kColourBars) ctx_.RemoveEntries(ctl::kTestPattern, bar);
    }
}

}  // namespace zz
