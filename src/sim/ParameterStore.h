#pragma once
// The simulated camera's live settings and the model they belong to: every value is kept inside
// what the model's sensor and the binning allow (regions fitted, exposure above its floor).
#include <cstdint>
#include <optional>
#include <string>

#include "sim/CameraSettings.h"

namespace zz::sim {

// Halves or doubles a region's size and offset when its binning factor changes.
void RescaleForBinning(int32_t& size, int32_t& offset, int32_t oldFactor, int32_t newFactor);

class ParameterStore {
public:
    // model 0..3 (clamped), with its default name and its sensor's power-on settings.
    explicit ParameterStore(int model);

    int Model() const { return model_; }
    const std::string& ModelName() const { return modelName_; }
    SensorSize Sensor() const { return sensor_; }
    CameraSettings& Current() { return current_; }
    const CameraSettings& Current() const { return current_; }
    int32_t& V(int id) { return current_.values[id]; }

    CameraSettings Defaults() const { return CameraSettings::Defaults(sensor_); }
    // A new model name brings its sensor; untouched settings become that sensor's defaults,
    // changed ones are fitted to it.
    void ApplyModelName(const std::string& name);
    // Power-on: the user set (or the defaults) with status and counters cleared.
    void PowerOn(const std::optional<CameraSettings>& startSet);
    // LD: the user set (or the defaults), keeping status and counters.
    void Load(const std::optional<CameraSettings>& set);

    void FitMain();
    void FitMulti(int k);
    void FitEntry(int e);
    void FitAll();
    int32_t ExposureFloor() const;
    // The largest blemish position on an axis (0 horizontal, 1 vertical).
    int32_t BlemishLimit(int id, int axis) const;

private:
    std::string modelName_;
    int model_ = 0;
    SensorSize sensor_;
    CameraSettings current_;
};

}  // namespace zz::sim
