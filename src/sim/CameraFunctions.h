#pragma once
// The one-shot functions of the simulated camera (gain, exposure and white balance once, blemish
// detection, the software trigger): each changes the parameters as a camera looking at a fixed
// scene would.
#include <cstdint>

namespace zz::sim {

class ParameterStore;

class CameraFunctions {
public:
    explicit CameraFunctions(ParameterStore& params) : params_(params) {}

    void GainOnce();
    void ExposureOnce();
    // code 1: by the gains; 3: by the exposure times.
    void WhiteBalanceOnce(int32_t code);
    void DetectBlemishes();
    void SoftTrigger();

private:
    ParameterStore& params_;
};

}  // namespace zz::sim
