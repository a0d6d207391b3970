#pragma once
// The exposure limits follow the model and the binning: [floor, 8000000] for the four exposure
// times of the trigger page and the four of the sequencer entry. The image format page runs it
// after a reconnection and a link format change; the sequencer page after an entry binning change.
#include <array>

#include "command/CameraModels.h"
#include "pages/PageContext.h"

namespace zz {

class ExposureLimits {
public:
    static constexpr int kMaximum = 8000000;
    static constexpr std::array<int, 4> kExposures = {1338, 1343, 1345, 1347};  // PE PER PEG PEB
    static constexpr std::array<int, 4> kSequencerExposures = {2795, 2912, 2914, 2916};
    static constexpr int kFloor = CameraModels::kExposureFloor;

    explicit ExposureLimits(PageContext& ctx) : ctx_(ctx) {}

    // The floor: the model's binned floor when the camera bins by 2 both ways ("HB?", "VB?"),
    // else 1 us.
    int Floor();
    // Stores [floor, 8000000] in the eight exposure bindings and refreshes the spinner ranges.
    void Update();

private:
    PageContext& ctx_;
};

}  // namespace zz
