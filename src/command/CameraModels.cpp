#include "command/CameraModels.h"

namespace zz {

namespace {

// What the third model lacks; a camera the tool does not know is assumed to have it all (its rows
// are read) but gets no sensor rules.
constexpr uint32_t kModel2Lacks =
    kFeatureMultiRoi | kFeatureMultiRoiFirstPair | kFeatureReverse | kFeatureRoiCentring |
    kFeatureFdBinning | kFeatureTapGeometry | kFeatureImageScaling | kFeatureOverlay |
    kFeatureExtraLineSources | kFeaturePixelShift | kFeatureChromaticAberration;
constexpr uint32_t kAll = kModel2Lacks;  // every feature there is

// clang-format off
constexpr CameraModelInfo kModels[] = {
    // model             name            alias               sensor      floor blemish features
    {kModel880,         "QR-880X-SLK",  "",                 2464, 2056, 1,    false,  kAll},
    {kModel240,         "QR-240X-HSLK", "QRIR-240X-HSLK-1", 1456, 1088, 3,    true,   kAll & ~kFeatureMultiRoiFirstPair},
    {kModel460,         "QR-460X-HSLK", "",                 2064, 1544, 1,    false,  kAll & ~kModel2Lacks},
    {kModelUnsupported, "QR-999X-TEST", "",                 2064, 1544, 1,    false,  kAll & ~kFeatureMultiRoiFirstPair},
};
// clang-format on

}  // namespace

const CameraModelInfo& CameraModels::Of(int model) {
    return model >= kModel880 && model < kModelUnsupported ? kModels[model]
                                                           : kModels[kModelUnsupported];
}

CameraModel CameraModels::OfName(std::string_view name) {
    for (const CameraModelInfo& info : kModels) {
        if (info.model == kModelUnsupported) break;
        if (name == info.name || (!info.alias.empty() && name == info.alias)) return info.model;
    }
    return kModelUnsupported;
}

int CameraModels::ExposureFloor(int model, int horizontalBinning, int verticalBinning) {
    return horizontalBinning == 2 && verticalBinning == 2 ? Of(model).binnedExposureFloor
                                                          : kExposureFloor;
}

}  // namespace zz
