// The curve maths of the LUT editor: edit points, mouse rules, spline, table from the curve,
// "Convert Editable", "Clear Table Data" and the drawing coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "lut/CurveSpline.h"
#include "lut/EditPointList.h"
#include "lut/LutDrawing.h"
#include "lut/LutEditor.h"

namespace zz {
namespace {

struct RecordingView : LutEditorView {
    void RepaintGraph() override { ++repaints; }
    void DrawCurveNow() override { ++draws; }
    int repaints = 0;
    int draws = 0;
};

class LutEditorTest : public ::testing::Test {
protected:
    LutEditorTest() {
        editor.SetView(&view);
        editor.Initialise();
    }
    // Graph point -> window client point.
    bool Left(int gx, int gy) { return editor.OnMouseMove(160 + gx, 20 + gy, kLutMouseLeft); }
    bool Right(int gx, int gy) { return editor.OnMouseMove(160 + gx, 20 + gy, kLutMouseRight); }
    std::vector<EditPoint> Points() const {
        std::vector<EditPoint> out;
        for (int i = 0; i < editor.Points().Count(); ++i) out.push_back(editor.Points().Point(i));
        return out;
    }
    // The points in (x, y) order: the exchange sort keeps points of equal x in no fixed order.
    std::vector<std::pair<int, int>> PointSet() const {
        std::vector<std::pair<int, int>> out;
        for (const EditPoint& p : Points()) out.emplace_back(p.x, p.y);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<uint32_t> Values() const {
        return {editor.Table().value.begin(), editor.Table().value.end()};
    }

    RecordingView view;
    LutEditor editor{kLutGreen};
};

TEST_F(LutEditorTest, InitialisedAsTheStraightLineInEditMode) {
    EXPECT_EQ(editor.Mode(), kLutEdit);
    EXPECT_EQ(editor.SpinPosition(), 8);
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{0, 256}, {256, 0}}));
    EXPECT_EQ(editor.Table().position[0], 0u);
    EXPECT_EQ(editor.Table().position[1], 128u);
    EXPECT_EQ(editor.Table().position[30], 3840u);
    EXPECT_EQ(editor.Table().position[31], 4095u);
    EXPECT_STREQ(LutModeText(kLutEdit), "Edit Mode");
    EXPECT_STREQ(LutModeText(kLutView), "View Mode");
    EXPECT_STREQ(LutModeText(7), "Unknown Mode");
    EXPECT_EQ(LutEditor::CaptionFor(kLutRed), "LUT Setting for Red");
    EXPECT_EQ(LutEditor::CaptionFor(kLutGreen), "LUT Setting for Green");
    EXPECT_EQ(LutEditor::CaptionFor(kLutBlue), "LUT Setting for Blue");
}

TEST_F(LutEditorTest, ClearTableDataGivesTheSampledStraightLine) {
    for (int i = 0; i < 32; ++i) editor.SetValue(i, 77);
    editor.SetMode(kLutView);
    editor.ClearTableData();
    EXPECT_EQ(editor.Mode(), kLutEdit);
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{0, 256}, {256, 0}}));
    const std::vector<uint32_t> v = Values();
    const std::vector<uint32_t> head{0, 131, 253, 385, 507, 638, 770, 892, 1024};
    EXPECT_EQ(std::vector<uint32_t>(v.begin(), v.begin() + 9), head);
    // The last entry comes out as 4096 and is clamped.
    EXPECT_EQ(v[29], 3710u);
    EXPECT_EQ(v[30], 3842u);
    EXPECT_EQ(v[31], 4095u);
    for (int i = 1; i < 32; ++i) EXPECT_GT(v[i], v[i - 1]) << i;
    EXPECT_EQ(editor.LastSampleCount(), 1000);
}

TEST_F(LutEditorTest, SamplingRunsByRepeatedAddition) {
    // 2 points: 1000 samples; 16 points: exactly the 8000 the buffers hold.
    EXPECT_EQ(editor.LastSampleCount(), 1000);
    editor.SetSpinPosition(16);
    editor.ConvertEditable();
    EXPECT_EQ(editor.Points().Count(), 16);
    EXPECT_EQ(editor.LastSampleCount(), 8000);
}

TEST_F(LutEditorTest, ConvertEditableSamplesTheTable) {
    for (int i = 0; i < 32; ++i) editor.SetValue(i, i * 100);
    editor.SetMode(kLutView);

    editor.SetSpinPosition(8);
    editor.ConvertEditable();
    EXPECT_EQ(editor.Mode(), kLutEdit);
    // Entries 0, 4, 9, 13, 18, 22, 27 at x = 8k; y = trunc(256 - v / 16); then (256, 0).
    const std::vector<EditPoint> expected{{0, 256},   {32, 231},  {72, 199}, {104, 174},
                                          {144, 143}, {176, 118}, {216, 87}, {256, 0}};
    EXPECT_EQ(Points(), expected);
}

TEST_F(LutEditorTest, ConvertEditableWithTwoPoints) {
    editor.SetValue(0, 1000);
    editor.SetMode(kLutView);
    editor.SetSpinPosition(1);  // kept within 2..16
    EXPECT_EQ(editor.SpinPosition(), 2);
    editor.ConvertEditable();
    // trunc(256 - 1000 / 16.0) = trunc(193.5)
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{0, 193}, {256, 0}}));
    editor.SetSpinPosition(40);
    EXPECT_EQ(editor.SpinPosition(), 16);
}

TEST_F(LutEditorTest, MouseBoundsOfTheGraph) {
    struct Case {
        int x, y;
        bool accepted;
    };
    const Case cases[] = {
        {159, 100, false}, {160, 100, true}, {416, 100, true}, {417, 100, false},
        {300, 19, false},  {300, 20, true},  {300, 276, true}, {300, 277, false},
    };
    for (const Case& c : cases) {
        editor.ClearTableData();
        EXPECT_EQ(editor.OnMouseMove(c.x, c.y, kLutMouseLeft), c.accepted) << c.x << "," << c.y;
        const bool changed = Points() != std::vector<EditPoint>{{0, 256}, {256, 0}};
        EXPECT_EQ(changed, c.accepted) << c.x << "," << c.y;
    }
}

TEST_F(LutEditorTest, OnlyOneButtonAloneActs) {
    const unsigned refused[] = {0,
                                kLutMouseLeft | kLutMouseRight,
                                kLutMouseLeft | kLutMouseShift,
                                kLutMouseLeft | kLutMouseControl,
                                kLutMouseRight | kLutMouseShift,
                                kLutMouseLeft | kLutMouseMiddle,
                                kLutMouseMiddle};
    for (unsigned keys : refused) {
        EXPECT_FALSE(editor.OnMouseMove(160 + 128, 20 + 128, keys)) << keys;
        EXPECT_EQ(editor.Points().Count(), 2) << keys;
    }
}

TEST_F(LutEditorTest, LeftButtonMovesWithin32AndAddsFrom33) {
    // Point 0 is at (0, 256).
    Left(32, 224);
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{32, 224}, {256, 0}}));
    editor.ClearTableData();
    Left(33, 224);
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{0, 256}, {33, 224}, {256, 0}}));
    editor.ClearTableData();
    Left(32, 223);
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{0, 256}, {32, 223}, {256, 0}}));
}

TEST_F(LutEditorTest, DragKeepsThePointItHoldsAndFirstInListWins) {
    Left(100, 100);
    Left(120, 110);  // within 32 of (100, 100): moved, not added
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{0, 256}, {120, 110}, {256, 0}}));
    Left(150, 150);  // 30 and 40 away: added
    ASSERT_EQ(editor.Points().Count(), 4);
    // Near both (120, 110) and (150, 150): the first in the list moves.
    Left(135, 135);
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{0, 256}, {135, 135}, {150, 150}, {256, 0}}));
}

TEST_F(LutEditorTest, MouseAddsAtMostFifteenPoints) {
    // Twelve points at least 34 pixels apart, plus one: 15 with the two ends.
    for (int gx = 40; gx <= 210; gx += 34) {
        Left(gx, 60);
        Left(gx, 160);
    }
    Left(128, 250);
    ASSERT_EQ(editor.Points().Count(), 15);
    const auto before = PointSet();
    Left(125, 110);  // away from every point: nothing
    EXPECT_EQ(PointSet(), before);
    // A point can still be moved at the limit.
    Left(40, 65);
    EXPECT_EQ(editor.Points().Count(), 15);
    EXPECT_NE(PointSet(), before);
}

TEST_F(LutEditorTest, RightButtonDeletesInnerPointsOnly) {
    Right(0, 250);  // first point
    Right(250, 5);  // last point
    EXPECT_EQ(editor.Points().Count(), 2);
    Left(100, 100);
    Left(200, 50);
    ASSERT_EQ(editor.Points().Count(), 4);
    Right(117, 100);  // 17 away: nothing
    EXPECT_EQ(editor.Points().Count(), 4);
    Right(0, 256);  // first point: nothing
    Right(256, 0);  // last point: nothing
    EXPECT_EQ(editor.Points().Count(), 4);
    Right(116, 84);  // 16 away in both directions: deleted
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{0, 256}, {200, 50}, {256, 0}}));
    Right(200, 50);
    EXPECT_EQ(Points(), (std::vector<EditPoint>{{0, 256}, {256, 0}}));
}

TEST_F(LutEditorTest, SortOrdersByX) {
    EditPointList list;
    const EditPoint points[] = {{200, 1}, {10, 2}, {256, 3}, {0, 4}, {90, 5}};
    list.Assign(points, 5);
    std::vector<int> xs;
    for (int i = 0; i < list.Count(); ++i) xs.push_back(list.Point(i).x);
    EXPECT_EQ(xs, (std::vector<int>{0, 10, 90, 200, 256}));
    // Dragging a point past its neighbour reorders the list.
    Left(100, 100);
    Left(180, 60);
    Left(190, 110);  // moves (180, 60), to the right of nothing new
    Left(110, 60);   // within 32 of (100, 100)? no: 10 and 40 -> added
    std::vector<int> order;
    for (const EditPoint& p : Points()) order.push_back(p.x);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(LutEditorTest, CurveBelowTheBottomGivesZero) {
    // A steep rise late in the curve makes the spline overshoot below the graph first.
    Left(60, 256);
    Left(130, 256);
    Left(190, 10);
    const std::vector<uint32_t> v = Values();
    int zeros = 0;
    for (int i = 0; i < 32; ++i) {
        EXPECT_LE(v[i], 4095u);
        if (v[i] == 0) ++zeros;
    }
    EXPECT_GE(zeros, 3);
    for (int i = 1; i < 16; ++i) EXPECT_NE(v[i], 4095u) << i;
}

TEST_F(LutEditorTest, TableFollowsEachChangeOfTheCurveOnceNotEachPaint) {
    const int before = editor.Recomputations();
    view.repaints = 0;
    Left(100, 100);
    EXPECT_EQ(editor.Recomputations(), before + 1);
    EXPECT_EQ(view.repaints, 1);
    // Drawing reads the table; it computes nothing.
    for (int i = 0; i < 5; ++i) LutDrawing::Of(editor);
    EXPECT_EQ(editor.Recomputations(), before + 1);
    // In View mode the list changes unseen and the table stays.
    editor.SetMode(kLutView);
    const std::vector<uint32_t> shown = Values();
    Left(200, 200);
    EXPECT_EQ(Values(), shown);
    EXPECT_EQ(editor.Recomputations(), before + 1);
}

TEST(CurveSplineTest, PassesThroughItsKnotsAndContinuesTheEndSegments) {
    const double values[] = {0.0, 10.0, 5.0, 20.0, 20.0};
    CurveSpline s;
    s.Build(values, 5);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(s.Evaluate(k), values[k], 1e-12) << k;
    // Natural ends: no curvature at t = 0 and t = m.
    const double h = 1e-4;
    EXPECT_NEAR((s.Evaluate(h) - 2 * s.Evaluate(0) + s.Evaluate(-h)) / (h * h), 0.0, 1e-3);
    // Two knots: a straight line, continued past both ends.
    const double line[] = {256.0, 0.0};
    s.Build(line, 2);
    EXPECT_DOUBLE_EQ(s.Evaluate(0.5), 128.0);
    EXPECT_DOUBLE_EQ(s.Evaluate(2.0), -256.0);
    EXPECT_DOUBLE_EQ(s.Evaluate(-1.0), 512.0);
}

TEST_F(LutEditorTest, DrawingInEditMode) {
    Left(100, 100);
    const LutDrawing d = LutDrawing::Of(editor);
    ASSERT_EQ(d.grid.size(), 22u);
    EXPECT_EQ(d.grid[0], (LutLine{0, 0, 0, 256}));
    EXPECT_EQ(d.grid[1], (LutLine{25, 0, 25, 256}));
    EXPECT_EQ(d.grid[10], (LutLine{250, 0, 250, 256}));
    EXPECT_EQ(d.grid[11], (LutLine{0, 255, 256, 255}));
    EXPECT_EQ(d.grid[12], (LutLine{0, 230, 256, 230}));
    EXPECT_EQ(d.grid[21], (LutLine{0, 5, 256, 5}));
    ASSERT_EQ(d.ellipses.size(), 3u);
    EXPECT_EQ(d.ellipses[1], (LutEllipse{96, 96, 104, 104}));
    // The curve starts at point 0 and goes through the 32 entries on the 8-pixel grid.
    ASSERT_EQ(d.curve.size(), 32u);
    EXPECT_EQ(d.curve[0].x1, 0);
    EXPECT_EQ(d.curve[0].y1, 256);
    EXPECT_EQ(d.curve[31].x2, 255);  // 4095 >> 4
    EXPECT_EQ(d.curve[31].y2, 0);
    for (const LutLine& l : d.curve) EXPECT_EQ(l.y2 % 8, 0);
}

TEST_F(LutEditorTest, DrawingInViewModeStartsAtTheBottomLeft) {
    for (int i = 0; i < 32; ++i) editor.SetValue(i, 2048);
    editor.SetValue(1, 63);  // 63 / 128 rounds down
    editor.SetValue(2, 64);  // rounds up
    editor.SetMode(kLutView);
    const LutDrawing d = LutDrawing::Of(editor);
    EXPECT_TRUE(d.ellipses.empty());
    ASSERT_EQ(d.curve.size(), 32u);
    EXPECT_EQ(d.curve[0], (LutLine{0, 256, 0, 256 - 8 * 16}));
    EXPECT_EQ(d.curve[1], (LutLine{0, 128, 8, 256}));
    EXPECT_EQ(d.curve[2], (LutLine{8, 256, 16, 248}));
    EXPECT_EQ(LutDrawing::CurveColour(kLutRed), 0xff0000u);
    EXPECT_EQ(LutDrawing::CurveColour(kLutGreen), 0x00ff00u);
    EXPECT_EQ(LutDrawing::CurveColour(kLutBlue), 0x0000ffu);
}

}  // namespace
}  // namespace zz
