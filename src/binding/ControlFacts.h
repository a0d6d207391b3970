#pragma once
// What the generic control path must know of single controls, one row per control (sorted by
// id): how the dispatcher and the read-all pass treat it, and which model feature it belongs to
// (a model without that feature neither reads nor saves it). A control without a row has none
// of these facts and is on every model.
#include <cstdint>

#include "command/CameraModels.h"

namespace zz {

enum ControlFact : uint32_t {
    kFactNoFact = 0,
    // Collected in the model only: committing it sends nothing; a button sends it.
    kFactStaged = 1u << 0,
    // A list whose value is always the item data of its entry, never its position. The
    // sequencer's "Lut Enable" list has none: its entries carry no codes.
    kFactItemData = 1u << 1,
    // A list whose change handler writes the camera itself (or is staged): no flush after it.
    kFactNotFlushed = 1u << 2,
    // Never read by the read-all pass: staged or indexed, no control, or fetched by a later step.
    kFactNotRead = 1u << 3,
    // Keeps its own clamps: the reload sets no spinner range for it.
    kFactNoSpinRange = 1u << 4,
};

struct ControlFactRow {
    int ctrlId;
    uint32_t facts;
    ModelFeature feature;
};

class ControlFacts {
public:
    // The row of a control, or nullptr when it has none.
    static const ControlFactRow* Find(int ctrlId);
    static bool Has(int ctrlId, ControlFact fact);
    // The model feature a control belongs to; kFeatureEveryModel for most.
    static ModelFeature FeatureOf(int ctrlId);
    // False when the model lacks the control's feature.
    static bool OnModel(int ctrlId, int model);
    // Every row, in id order (for tests).
    static const ControlFactRow* begin();
    static const ControlFactRow* end();
};

}  // namespace zz
