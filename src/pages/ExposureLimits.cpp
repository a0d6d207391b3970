#include "pages/ExposureLimits.h"

#include "command/CameraIdentity.h"
#include "command/CommandText.h"

namespace zz {

int ExposureLimits::Floor() {
    // Only a model whose binned floor is higher needs the camera asked for its binning.
    const CameraModelInfo& info = ctx_.Identity().Info();
    if (info.binnedExposureFloor == kFloor) return kFloor;
    int horizontal = 0, vertical = 0;
    if (!ctx_.Request(QueryLine("HB"), horizontal) || horizontal != 2) return kFloor;
    if (!ctx_.Request(QueryLine("VB"), vertical) || vertical != 2) return kFloor;
    return CameraModels::ExposureFloor(info.model, horizontal, vertical);
}

void ExposureLimits::Update() {
    const int floor = Floor();
    for (int id : kExposures) ctx_.Table().SetMinMax(id, floor, kMaximum);
    for (int id : kSequencerExposures) ctx_.Table().SetMinMax(id, floor, kMaximum);
    ctx_.ApplySpinRanges();
}

}  // namespace zz
