#pragma once
// The 256 x 256 graph of a LUT editor (control 1148): a sunken frame around the graph area, the
// grid, the edit points and the curve, as the core's LutDrawing gives them. Mouse moves and
// presses go to the editor in window client coordinates.
#include <QWidget>

namespace zz {

class LutEditor;

class LutGraph : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 1148;
    static constexpr int kFrame = 2;  // the sunken edge around the graph area

    // The graph area's top-left corner is placed at graphOrigin in the parent's coordinates.
    LutGraph(LutEditor& editor, QPoint graphOrigin, QWidget* parent);

    // Paints count: a test checks that painting computes nothing.
    int Paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Mouse(QMouseEvent* event);

    LutEditor& editor_;
    int paints_ = 0;
};

}  // namespace zz
