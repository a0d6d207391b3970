#include "sim/CameraFunctions.h"

#include <algorithm>
#include <array>

#include "sim/CommandIds.h"
#include "sim/ParameterStore.h"

namespace zz::sim {

// The simulated scene needs this much gain and exposure to reach the target level.
void CameraFunctions::GainOnce() {
    params_.V(kFGA) = std::clamp(100 + 2 * params_.V(kAGCF), 100, 800);
}

void CameraFunctions::ExposureOnce() {
    const int32_t target =
        std::clamp(2000 + 100 * params_.V(kAGCF), params_.ExposureFloor(), 8000000);
    for (int id = kPE; id <= kPEB; ++id) params_.V(id) = target;
}

void CameraFunctions::WhiteBalanceOnce(int32_t code) {
    if (code == 1) {
        params_.V(kPGR) = 104;
        params_.V(kPGB) = 97;
    } else {  // 3: balance by exposure times
        const int32_t green = params_.V(kPE + 2);
        params_.V(kPE + 1) = std::clamp(green * 104 / 100, params_.ExposureFloor(), 8000000);
        params_.V(kPE + 3) = std::clamp(green * 97 / 100, params_.ExposureFloor(), 8000000);
    }
    params_.V(kAWRS) = 3;  // Succeeded
}

void CameraFunctions::DetectBlemishes() {
    const SensorSize sensor = params_.Sensor();
    CameraSettings& current = params_.Current();
    for (int c = 0; c < kColourCount; ++c) {
        const int32_t threshold = std::clamp(params_.V(kBlemishThreshold[c]), 1, 100);
        const int found = std::max(1, 8 - threshold / 15);
        for (int i = 0; i < kBlemishEntries; ++i) {
            const int n = i + 1;
            current.blemish[c][i] = i < found
                                        ? std::array<int32_t, 2>{(293 * n + 101 * c) % sensor.width,
                                                                 (197 * n + 53 * c) % sensor.height}
                                        : std::array<int32_t, 2>{-1, -1};
        }
    }
    params_.V(kBMR) = 1;  // Succeeded
}

void CameraFunctions::SoftTrigger() {
    // A software trigger is a frame trigger; with trigger mode on and the software source it
    // also starts an exposure and a read-out.
    const bool starts = params_.V(kTM) == 1 && params_.V(kTI) == 19;
    for (int k = 0; k < 3; ++k) {
        const int32_t source = params_.V(kCounterSource[k]);
        if (source == 1 || (starts && (source == 2 || source == 3))) ++params_.V(kCV0 + 3 * k);
    }
}

}  // namespace zz::sim
