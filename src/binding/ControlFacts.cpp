#include "binding/ControlFacts.h"

#include <initializer_list>

#include "binding/ControlIdList.h"

namespace zz {

namespace {

struct FeatureControls {
    ModelFeature feature;
    std::initializer_list<int> ids;
};

// clang-format off
const FeatureControls kFeatureControls[] = {
    {kFeatureMultiRoi, {2712, 2714, 2716, 2718, 2720, 2722, 2724, 2726, 2728, 2730, 2732, 2734,
                        2736, 2738, 2740, 2742, 2744, 2746, 2748, 2750, 2752, 2754, 2756, 2758,
                        2760, 2762, 2764, 2766, 2768, 2770, 2772, 2774, 5174, 5175, 5177}},
    {kFeatureReverse, {5122, 5123}},
    {kFeatureRoiCentring, {5127}},
    {kFeatureFdBinning, {5128}},
    {kFeatureTapGeometry, {5129}},
    {kFeatureImageScaling, {5132, 5134}},
    {kFeatureOverlay, {5138}},
    {kFeatureExtraLineSources, {5139, 5140, 5141, 5142}},
    {kFeaturePixelShift, {5143, 5144, 5145, 5146, 5147, 5152}},
    {kFeatureChromaticAberration, {5153, 5154, 5155, 5158, 5160, 5162, 5164}},
};
// clang-format on

}  // namespace

ModelFeature ControlFacts::FeatureOf(int ctrlId) {
    for (const FeatureControls& group : kFeatureControls) {
        if (Contains(group.ids, ctrlId)) return group.feature;
    }
    return kFeatureEveryModel;
}

bool ControlFacts::OnModel(int ctrlId, int model) {
    return CameraModels::Of(model).Has(FeatureOf(ctrlId));
}

}  // namespace zz
