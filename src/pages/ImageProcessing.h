#pragma once
// The image processing page: ALC and AWB areas with their select-all boxes, status and result
// texts, shading correction, the LUT mode, gamma and single-entry LUT access, and the video
// process bypass. The LUT editor is shown and hidden through the context's LutEditorPort.
#include <array>

#include "pages/PageUnit.h"

namespace zz {

class ImageProcessing : public PageUnit {
public:
    static constexpr int kLutMode = 1381;       // LUTC
    static constexpr int kGamma = 2575;         // GMA, coded
    static constexpr int kBypass = 2594;        // VPB
    static constexpr int kAlcSelectAll = 2540;  // ALCA
    static constexpr int kAwbSelectAll = 2543;  // AWBA
    static constexpr int kRecalibrateShading = 1405;
    static constexpr int kOpenLutTable = 1573;
    static constexpr int kAlcStatusRead = 1871;
    static constexpr int kAwbResultRead = 2920;
    static constexpr int kShadingResultRead = 2921;
    static constexpr std::array<int, 3> kLutReadButtons = {2522, 2528, 2534};
    static constexpr std::array<int, 3> kLutWriteButtons = {2523, 2529, 2535};

    explicit ImageProcessing(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "ImageProcessing"; }
    Ids Owned(PageEvent event) const override;

    // Not yet built: the handlers of this page.
    void ReplaceListChange(int /*ctrlId*/) override {}
    void BeforeListChange(int /*ctrlId*/) override {}
    void AfterListChange(int /*ctrlId*/) override {}
    void AfterCheckClick(int /*ctrlId*/) override {}
    void ButtonAction(int /*ctrlId*/) override {}

    // The LUT-mode enable rule (reload and reconnection too).
    void ApplyLutModeRule() {}
    // The video process bypass rule as the reconnection pass runs it.
    void RereadVideoProcessing() {}

private:
    static constexpr std::array<int, 1> kReplaceLists = {kGamma};
    static constexpr std::array<int, 1> kBeforeLists = {kLutMode};
    static constexpr std::array<int, 1> kAfterLists = {kBypass};
    static constexpr std::array<int, 2> kChecks = {kAlcSelectAll, kAwbSelectAll};
    static constexpr std::array<int, 11> kButtons = {kRecalibrateShading,
                                                     kOpenLutTable,
                                                     kAlcStatusRead,
                                                     kAwbResultRead,
                                                     kShadingResultRead,
                                                     2522,
                                                     2523,
                                                     2528,
                                                     2529,
                                                     2534,
                                                     2535};
};

}  // namespace zz
