#include "pages/ExposureLimits.h"

#include "command/CameraIdentity.h"
#include "command/CommandText.h"

namespace zz {

int ExposureLimits::Floor() {
    // Only the small sensor binned both ways reads out too fast for a 1 us exposure; other
    // models need not be asked.
    if (ctx_.IdentifiedModel() != kModel240) return kFloor;
    int horizontal = 0, vertical = 0;
    if (!ctx_.Request(QueryLine("HB"), horizontal) || horizontal != 2) return kFloor;
    if (!ctx_.Request(QueryLine("VB"), vertical) || vertical != 2) return kFloor;
    return kBinnedModelFloor;
}

void ExposureLimits::Update() {
    const int floor = Floor();
    for (int id : kExposures) ctx_.Table().SetMinMax(id, floor, kMaximum);
    for (int id : kSequencerExposures) ctx_.Table().SetMinMax(id, floor, kMaximum);
    ctx_.ApplySpinRanges();
}

}  // namespace zz
