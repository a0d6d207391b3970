#pragma once
// What the generic control path must know of single controls, one row per control: which model
// feature it belongs to (a model without it neither reads nor saves it).
#include "command/CameraModels.h"

namespace zz {

class ControlFacts {
public:
    // The model feature a control belongs to; kFeatureEveryModel for most.
    static ModelFeature FeatureOf(int ctrlId);
    // False when the model lacks the control's feature.
    static bool OnModel(int ctrlId, int model);
};

}  // namespace zz
