/*
 * Turns an editor's state into lists of lines and ellipses for the window to stroke: a grid of ten
 * steps, an ellipse around each edit point in Edit mode, and a polyline through the table entries.
 * The curve starts at the first edit point in Edit mode, and at the bottom-left corner otherwise.
 */
#include "lut/LutDrawing.h"

namespace zz {

LutDrawing LutDrawing::Of(const LutEditor& editor, int width, int height) {
    LutDrawing d;
    // For width 256 the step is 25, which gives lines at x = 0 to 250. A size below 10 gives a
    // step of 0; the step > 0 guards then skip the grid instead of looping forever.
    const int stepX = width / 10;
    const int stepY = height / 10;
    for (int x = 0; stepX > 0 && x < width; x += stepX) d.grid.push_back({x, 0, x, 256});
    for (int y = height - 1; stepY > 0 && y >= 0; y -= stepY) d.grid.push_back({0, y, 256, y});

    const bool edit = editor.Mode() == kLutEdit;
    const EditPointList& points = editor.Points();
    if (edit) {
        for (int i = 0; i < points.Count(); ++i) {
            const EditPoint& p = points.Point(i);
            d.ellipses.push_back({p.x - 4, p.y - 4, p.x + 4, p.y + 4});
        }
    }

    // Values are drawn on an 8-pixel grid: v / 128 rounded half up.
    int cx = edit ? points.Point(0).x : 0;
    int cy = edit ? points.Point(0).y : lutgraph::kSize;
    const LutTable& table = editor.Table();
    for (int i = 0; i < kLutEntryCount; ++i) {
        // Positions are 16 table units per pixel.
        const int x = static_cast<int>(table.position[i] >> 4);
        const uint32_t v = table.value[i];
        // For example, v = 200 gives 1 plus a carry (72 ≥ 64), so r = 2 and y = 240; v = 4095
        // gives y = 0.
        const uint32_t r = (v >> 7) + ((v & 0x7f) >= 64 ? 1 : 0);
        const int y = 256 - 8 * static_cast<int>(r);
        // A skipped entry does not move the start point, so the next segment bridges the gap.
        if (x < 0 || x > 256 || y < 0 || y > 256) continue;
        d.curve.push_back({cx, cy, x, y});
        cx = x;
        cy = y;
    }
    return d;
}

unsigned LutDrawing::CurveColour(int channel) {
    switch (channel) {
        case kLutRed: return 0xff0000;
        case kLutBlue: return 0x0000ff;
        // Green is used for kLutGreen and for any other channel value.
        default: return 0x00ff00;
    }
}

}  // namespace zz
