#pragma once
// The image format half of the first tab page: the region of interest kept inside the sensor of
// the attached model and read back after every change, the binning lists, and the test-pattern
// list by model. The region steps on commit, the width and height spinner limits, the Camera Link
// list refill and the link format change live in the binding layer; the exposure limits in
// ExposureLimits.
#include <array>

#include "pages/PageUnit.h"

namespace zz {

class ImageFormat : public PageUnit {
public:
    static constexpr int kMinWidth = 96;
    static constexpr int kMinHeight = 8;

    explicit ImageFormat(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "ImageFormat"; }
    Ids Owned(PageEvent event) const override;

    void BeforeListChange(int ctrlId) override;
    bool RoiFitCheck(int ctrlId, int value) override;
    void ApplyModelLayout() override;

    // Rereads height, width, offset Y and offset X into their fields and bindings.
    void ReadRoiBack();
    // The test patterns the model offers: the colour bars only on a supported model.
    void ApplyTestPatternList();

private:
    static constexpr std::array<int, 2> kBeforeLists = {ctl::kBinningHorizontal,
                                                        ctl::kBinningVertical};
    static constexpr std::array<int, 4> kRegionFields = {
        ctl::kImageFormatOffsetY, ctl::kImageFormatHeight, ctl::kImageFormatOffsetX,
        ctl::kImageFormatWidth};

    void OnBinning(int listId);
};

}  // namespace zz
