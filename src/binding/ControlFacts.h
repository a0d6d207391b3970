#pragma once
// What the generic control path must know of single controls, one row per control (sorted by
// id): how the dispatcher and the read-all pass treat it, and which model feature it belongs to
// (a model without that feature neither reads nor saves it). A control without a row has none
// of these facts and is on every model.
#include <cstdint>
#include <vector>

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
    // Handed to page logic, by event: a list change the page makes itself instead of the
    // dispatcher, ...
    kFactReplacesListChange = 1u << 5,
    // ... a step before a list's value is taken (the sequencer binning lists halve and double
    // the entry fields first), ...
    kFactPrecedesListChange = 1u << 6,
    // ... a follow-up after a list change, ...
    kFactAfterListChange = 1u << 7,
    // ... a follow-up after a check box's commit, ...
    kFactCheckFollowUp = 1u << 8,
    // ... a push button's action, ...
    kFactButtonAction = 1u << 9,
    // ... and a fit check of a region field, of the image (ROI) or of a sequencer entry.
    kFactRoiField = 1u << 10,
    kFactSequencerRegionField = 1u << 11,
    // Held in a range on commit: text that is no number at all restores the spinner's last
    // position instead of being clamped from 0 into the range.
    kFactClamped = 1u << 12,
    // Colour fields clamp themselves on commit: the matrix to -20..20, the enhancer to 0..10.
    kFactColourMatrix = 1u << 13,
    kFactColourEnhancer = 1u << 14,
    // Staged and kept as typed (leading zeros too): leaving the field does not rewrite it as a
    // plain number. The LUT entry index fields, whose read button sends the text.
    kFactVerbatim = 1u << 15,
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
    // The ids with a fact, in id order.
    static std::vector<int> IdsWith(ControlFact fact);
    // Every row, in id order (for tests).
    static const ControlFactRow* begin();
    static const ControlFactRow* end();
};

}  // namespace zz
