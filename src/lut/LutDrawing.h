#pragma once
// What the graph of an editor shows, in graph pixels (origin top-left, y downwards): the grid,
// the edit-point ellipses (Edit mode only) and the curve through the table entries. The window
// only strokes these with its pens.
#include <vector>

#include "lut/LutEditor.h"

namespace zz {

struct LutLine {
    int x1, y1, x2, y2;
    bool operator==(const LutLine&) const = default;
};

struct LutEllipse {
    int left, top, right, bottom;
    bool operator==(const LutEllipse&) const = default;
};

struct LutDrawing {
    std::vector<LutLine> grid;         // grid pen
    std::vector<LutEllipse> ellipses;  // grid pen
    std::vector<LutLine> curve;        // the channel's pen

    // width, height: the graph's client size (256 x 256).
    static LutDrawing Of(const LutEditor& editor, int width = lutgraph::kSize,
                         int height = lutgraph::kSize);
    // The curve pen's colour as 0xRRGGBB; the grid pen is kGridColour.
    static unsigned CurveColour(int channel);
    static constexpr unsigned kGridColour = 0x643264;  // RGB(100, 50, 100)
    static constexpr int kCurvePenWidth = 2;
};

}  // namespace zz
