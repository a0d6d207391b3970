#pragma once
// One gamma look-up table editor without its window: the channel, the 32-entry table, the edit
// points and the mode, with the mouse rules and the buttons that reshape the curve. In Edit mode
// the table follows the curve; it is recomputed once per change of the curve, so painting only
// paints (and a paint during a camera read cannot overwrite the values being read).
#include <cstdint>
#include <string>

#include "lut/CurveSpline.h"
#include "lut/EditPointList.h"
#include "lut/LutTypes.h"

namespace zz {

// What the window does when the editor's state changes.
class LutEditorView {
public:
    virtual ~LutEditorView() = default;
    // Invalidate the graph area (and refresh the mode text).
    virtual void RepaintGraph() = 0;
    // Draw the curve at once, without waiting for the event loop.
    virtual void DrawCurveNow() = 0;
};

// Key state of a mouse move, as bits.
enum LutMouseKeys : unsigned {
    kLutMouseLeft = 0x01,
    kLutMouseRight = 0x02,
    kLutMouseShift = 0x04,
    kLutMouseControl = 0x08,
    kLutMouseMiddle = 0x10,
};

class LutEditor {
public:
    static constexpr int kSpinMin = 2;
    static constexpr int kSpinMax = 16;
    static constexpr int kSpinInitial = 8;
    // The sample buffers of the table computation hold this many samples per coordinate.
    static constexpr int kMaxSamples = 8000;
    static constexpr double kSampleStep = 0.002;

    explicit LutEditor(int channel = kLutGreen);

    // "LUT Setting for Red" / "... Green" / "... Blue".
    static std::string CaptionFor(int channel);
    static constexpr const char* kMonochromeCaption = "LUT Setting for Monochrome";

    // The window's initialisation: the straight line, the input positions, the spin at 8, Edit
    // mode (the table follows the line).
    void Initialise();
    void SetView(LutEditorView* view) { view_ = view; }

    // A mouse move at (x, y) in window client pixels with the given key state. Returns whether
    // it was acted on.
    bool OnMouseMove(int x, int y, unsigned keys);
    // "Clear Table Data": the straight line, Edit mode.
    void ClearTableData();
    // "Convert Editable": spin-position points sampled from the current table, Edit mode.
    void ConvertEditable();

    int SpinPosition() const { return spin_; }
    // Kept within 2..16.
    void SetSpinPosition(int position);

    int Channel() const { return channel_; }
    int32_t Mode() const { return mode_; }
    // Entering Edit mode makes the table follow the curve at once.
    void SetMode(int32_t mode);
    const LutTable& Table() const { return table_; }
    uint32_t Value(int entry) const { return table_.value[entry]; }
    // Values outside 0..4095 are clamped.
    void SetValue(int entry, int64_t value);
    const EditPointList& Points() const { return points_; }

    // Tell the window: repaint the graph area / draw the curve now.
    void RepaintGraph();
    void DrawCurveNow();

    // The table computed from the curve through points (Edit mode); samples gets the number of
    // spline samples taken.
    static void TableFromCurve(const EditPointList& points, LutTable& table,
                               int* samples = nullptr);
    // How often the table has been computed from the curve, and the samples of the last time.
    int Recomputations() const { return recomputations_; }
    int LastSampleCount() const { return lastSamples_; }

private:
    // After a change of the edit points: the table follows in Edit mode; then repaint.
    void CurveChanged();

    int channel_;
    LutTable table_;
    EditPointList points_;
    int32_t mode_ = kLutEdit;
    int spin_ = kSpinInitial;
    LutEditorView* view_ = nullptr;
    int recomputations_ = 0;
    int lastSamples_ = 0;
};

}  // namespace zz
