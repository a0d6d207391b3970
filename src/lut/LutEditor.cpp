#include "lut/LutEditor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zz {

LutEditor::LutEditor(int channel) : channel_(channel) {}

std::string LutEditor::CaptionFor(int channel) {
    switch (channel) {
        case kLutRed: return "LUT Setting for Red";
        case kLutGreen: return "LUT Setting for Green";
        case kLutBlue: return "LUT Setting for Blue";
        default: return "LUT Setting";
    }
}

void LutEditor::Initialise() {
    points_.Reset();
    table_.FillPositions();
    spin_ = kSpinInitial;
    SetMode(kLutEdit);
}

bool LutEditor::OnMouseMove(int x, int y, unsigned keys) {
    using namespace lutgraph;
    if (x < kLeft || x > kLeft + kSize || y < kTop || y > kTop + kSize) return false;
    const EditPoint p{x - kLeft, y - kTop};
    // Exactly one button and no modifier: a chord or Shift / Ctrl means the user is doing
    // something else.
    if (keys == kLutMouseLeft) {
        points_.LeftAt(p);
    } else if (keys == kLutMouseRight) {
        points_.RightAt(p);
    } else {
        return false;
    }
    // The mode is not checked: in View mode the list changes unseen, and both ways back to Edit
    // mode replace it.
    CurveChanged();
    return true;
}

void LutEditor::ClearTableData() {
    points_.Reset();
    mode_ = kLutEdit;
    CurveChanged();
}

void LutEditor::ConvertEditable() {
    const int n = std::clamp(spin_, kSpinMin, kSpinMax);
    std::array<EditPoint, EditPointList::kSlots> points{};
    for (int i = 0; i <= n - 2; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(n - 1);
        const int k = std::min(static_cast<int>(share * 32.0f), kLutEntryCount - 1);
        const double v = static_cast<double>(table_.value[k]);
        points[i] = {8 * k, static_cast<int32_t>(256.0 - v / 16.0)};
    }
    points[n - 1] = {lutgraph::kSize, 0};
    points_.Assign(points.data(), n);
    mode_ = kLutEdit;
    CurveChanged();
}

void LutEditor::SetSpinPosition(int position) { spin_ = std::clamp(position, kSpinMin, kSpinMax); }

void LutEditor::SetMode(int32_t mode) {
    mode_ = mode;
    if (mode_ == kLutEdit) {
        CurveChanged();
    } else {
        RepaintGraph();
    }
}

void LutEditor::SetValue(int entry, int64_t value) {
    if (entry < 0 || entry >= kLutEntryCount) return;
    table_.value[entry] = static_cast<uint32_t>(std::clamp<int64_t>(value, 0, kLutMaxValue));
}

void LutEditor::RepaintGraph() {
    if (view_) view_->RepaintGraph();
}

void LutEditor::DrawCurveNow() {
    if (view_) view_->DrawCurveNow();
}

void LutEditor::CurveChanged() {
    if (mode_ == kLutEdit) {
        TableFromCurve(points_, table_, &lastSamples_);
        ++recomputations_;
    }
    RepaintGraph();
}

void LutEditor::TableFromCurve(const EditPointList& points, LutTable& table, int* samples) {
    const int n = points.Count();
    std::array<double, EditPointList::kSlots> xs{};
    std::array<double, EditPointList::kSlots> ys{};
    for (int i = 0; i < n; ++i) {
        xs[i] = points.Point(i).x;
        ys[i] = points.Point(i).y;
    }
    CurveSpline sx;
    CurveSpline sy;
    sx.Build(xs.data(), n);
    sy.Build(ys.data(), n);

    // The step is added up, not multiplied: the rounding of the sum decides where the sampling
    // ends (one unit past the last knot) and so which sample lies nearest to each entry.
    std::vector<double> bx;
    std::vector<double> by;
    bx.reserve(kMaxSamples);
    by.reserve(kMaxSamples);
    for (double t = 0.0; t <= n && static_cast<int>(bx.size()) < kMaxSamples; t += kSampleStep) {
        // Kept in table units: times 16 is exact in binary floating point.
        bx.push_back(16.0 * sx.Evaluate(t));
        by.push_back(sy.Evaluate(t));
    }
    const int count = static_cast<int>(bx.size());
    if (samples) *samples = count;

    for (int e = 0; e < kLutEntryCount; ++e) {
        const double p = table.position[e];
        int best = 999999;
        int chosen = 0;
        for (int k = 0; k < count; ++k) {
            const double dist = std::fabs(p - bx[k]);
            // A later sample wins only below the truncated best distance.
            if (best > dist) {
                best = static_cast<int>(dist);
                chosen = k;
            }
        }
        const double out = std::trunc(16.0 * (256.0 - by[chosen]));
        // A curve below the graph's bottom gives 0 there, above its top 4095.
        table.value[e] = static_cast<uint32_t>(std::clamp(out, 0.0, double(kLutMaxValue)));
    }
}

}  // namespace zz
