/*
 * Holds the live settings for one camera model and keeps them within that sensor's limits. The
 * constructor, ApplyModelName, PowerOn and Load replace current_ and then fit it. FitAll clamps
 * binning to 1..2, fits the main region, the eight multi regions and every sequencer entry with
 * FitAxis, and raises exposures to the model's floor.
 */
#include "sim/ParameterStore.h"

#include <algorithm>

#include "command/CameraModels.h"
#include "command/CommandTable.h"
#include "sim/CommandIds.h"
#include "sim/RequestText.h"

namespace zz::sim {

namespace {

SensorSize SensorOf(int model) {
    const CameraModelInfo& info = CameraModels::Of(model);
    return {info.sensorWidth, info.sensorHeight};
}

// Keeps [offset, offset + size) inside [0, full): the size is brought into its limits first,
// then the region is moved (not shrunk) to fit.
void FitAxis(int32_t& size, int32_t& offset, int32_t full, int32_t minSize) {
    // Capping minSize keeps clamp's low <= high; with full 4 and minSize 8 the size becomes 4.
    minSize = std::min(minSize, full);
    size = std::clamp(size, minSize, full);
    // With full 2048, size 512 and offset 1800, the offset becomes 1536.
    offset = std::clamp(offset, 0, full - size);
}

}  // namespace

void RescaleForBinning(int32_t& size, int32_t& offset, int32_t oldFactor, int32_t newFactor) {
    if (newFactor == oldFactor) return;
    if (newFactor > oldFactor) {
        // Halving drops an odd remainder: a size of 641 becomes 320.
        size /= 2;
        offset /= 2;
    } else {
        size *= 2;
        offset *= 2;
    }
}

ParameterStore::ParameterStore(int model) {
    model_ = std::clamp(model, 0, 3);
    modelName_ = std::string(CameraModels::Of(model_).name);
    sensor_ = SensorOf(model_);
    current_ = Defaults();
}

void ParameterStore::ApplyModelName(const std::string& name) {
    // Compared before the sensor changes, so untouched means equal to the old sensor's defaults.
    const bool untouched = current_ == Defaults();
    modelName_ = name;
    model_ = CameraModels::OfName(Normalise(name));
    sensor_ = SensorOf(model_);
    if (untouched) {
        current_ = Defaults();
    } else {
        FitAll();
    }
}

void ParameterStore::PowerOn(const std::optional<CameraSettings>& startSet) {
    const CameraSettings defaults = Defaults();
    current_ = startSet ? *startSet : defaults;
    for (int id = 0; id < CommandTable::kSize; ++id) {
        // Volatile values go back to defaults even when a user set is loaded.
        if (IsVolatileCommand(id)) current_.values[id] = defaults.values[id];
    }
    FitAll();
}

void ParameterStore::Load(const std::optional<CameraSettings>& set) {
    CameraSettings next = set ? *set : Defaults();
    for (int id = 0; id < CommandTable::kSize; ++id) {
        // Load carries the volatile values over unchanged.
        if (IsVolatileCommand(id)) next.values[id] = current_.values[id];
    }
    current_ = next;
    FitAll();
}

void ParameterStore::FitMain() {
    const int32_t hb = V(kHB), vb = V(kVB);
    // The main region is counted in binned pixels: with HB 2 on a 2048-wide sensor the width runs
    // from 48 to 1024.
    FitAxis(V(kWTC), V(kOFC), sensor_.width / hb, 96 / hb);
    FitAxis(V(kHTL), V(kOFL), sensor_.height / vb, 8 / vb);
}

void ParameterStore::FitMulti(int k) {
    // Multi regions are counted in unbinned sensor pixels.
    FitAxis(V(kMRW0 + k), V(kMROX0 + k), sensor_.width, 96);
    FitAxis(V(kMRH0 + k), V(kMROY0 + k), sensor_.height, 8);
}

void ParameterStore::FitEntry(int e) {
    const int32_t hb = current_.Sequencer(e, kSqHB), vb = current_.Sequencer(e, kSqVB);
    FitAxis(current_.Sequencer(e, kSqW), current_.Sequencer(e, kSqOX), sensor_.width / hb, 96 / hb);
    FitAxis(current_.Sequencer(e, kSqH), current_.Sequencer(e, kSqOY), sensor_.height / vb, 8 / vb);
}

int32_t ParameterStore::ExposureFloor() const {
    return CameraModels::ExposureFloor(model_, current_.values[kHB], current_.values[kVB]);
}

void ParameterStore::FitAll() {
    // Binning is clamped first, because FitMain divides by it.
    V(kHB) = std::clamp(V(kHB), 1, 2);
    V(kVB) = std::clamp(V(kVB), 1, 2);
    FitMain();
    for (int k = 0; k < 8; ++k) FitMulti(k);
    for (int e = 1; e <= kSequencerEntries; ++e) {
        for (int f : {kSqHB, kSqVB})
            current_.Sequencer(e, f) = SequencerRule(f).Clamp(current_.Sequencer(e, f));
        FitEntry(e);
    }
    // The floor depends on binning, so it is applied after binning is settled, to every id from
    // kPE to kPEB.
    for (int id = kPE; id <= kPEB; ++id) V(id) = std::max(V(id), ExposureFloor());
}

int32_t ParameterStore::BlemishLimit(int id, int axis) const {
    // Here the limit is the last sensor pixel, e.g. 2047 on a 2048-wide sensor; otherwise it is
    // the command rule's maximum.
    if (CameraModels::Of(model_).blemishWithinSensor) {
        return (axis == 0 ? sensor_.width : sensor_.height) - 1;
    }
    return RuleOf(id).maxValue;
}

}  // namespace zz::sim
