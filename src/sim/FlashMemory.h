#pragma once
// What the simulated camera keeps over a power cycle: the user sets 0..3 and the identifiers ID,
// UD, DV, and their text form in a state file.
#include <array>
#include <iosfwd>
#include <optional>
#include <string>

#include "sim/CameraSettings.h"

namespace zz::sim {

class FlashMemory {
public:
    const std::optional<CameraSettings>& Area(int area) const { return areas_[area]; }
    void Store(int area, const CameraSettings& settings);

    std::string cameraId = "ZZSIM00001";
    std::string userId;
    std::string deviceVersion = "1.0.0.0";
    // Set by every change of the flash; the camera tells its handler and clears it.
    bool changed = false;

    // The state file: the identifiers and each stored user set as its difference from defaults.
    std::string StateText(const CameraSettings& defaults) const;
    // Reads a state file whole; on failure nothing changes and error says why.
    bool ApplyStateText(std::istream& in, const CameraSettings& defaults, std::string& error);

private:
    std::array<std::optional<CameraSettings>, kUserSetAreas> areas_;
};

}  // namespace zz::sim
