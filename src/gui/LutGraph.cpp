/*
 * Paints a LUT editor's graph and passes mouse input on to the LutEditor. Each paint takes a fresh
 * LutDrawing from the editor and only draws its grid lines, edit-point ellipses and curve inside a
 * sunken frame kFrame pixels wide. Mouse moves and presses are turned into key flags and sent to
 * OnMouseMove in the parent's coordinates.
 */
#include "gui/LutGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "lut/LutDrawing.h"

namespace zz {

namespace {

// Unpacks a 0xRRGGBB value: 0x336699 gives red 0x33, green 0x66 and blue 0x99, and any bits above
// the lowest 24 are dropped.
QColor Colour(unsigned rgb) { return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

}  // namespace

LutGraph::LutGraph(LutEditor& editor, QPoint graphOrigin, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("ctrl%1").arg(kControlId));
    // The widget starts kFrame pixels up and to the left of graphOrigin and is 2 * kFrame larger,
    // so the graph area itself begins exactly at graphOrigin.
    setGeometry(graphOrigin.x() - kFrame, graphOrigin.y() - kFrame, lutgraph::kSize + 2 * kFrame,
                lutgraph::kSize + 2 * kFrame);
    setMouseTracking(true);
    // The paint fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LutGraph::paintEvent(QPaintEvent* /*event*/) {
    ++paints_;
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = kFrame;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);

    painter.translate(kFrame, kFrame);
    // After the translate, (0, 0) is the graph area's corner; the clip is one pixel larger than
    // kSize so lines ending at coordinate kSize still show.
    painter.setClipRect(0, 0, lutgraph::kSize + 1, lutgraph::kSize + 1);
    const LutDrawing drawing = LutDrawing::Of(editor_);
    painter.setPen(QPen(Colour(LutDrawing::kGridColour), 1));
    for (const LutLine& l : drawing.grid) painter.drawLine(l.x1, l.y1, l.x2, l.y2);
    painter.setBrush(Qt::white);
    for (const LutEllipse& e : drawing.ellipses)
        painter.drawEllipse(QRect(QPoint(e.left, e.top), QPoint(e.right, e.bottom)));
    painter.setBrush(Qt::NoBrush);
    // Antialiasing is switched on only for the curve; the grid and points above are drawn without
    // it.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Colour(LutDrawing::CurveColour(editor_.Channel())),
                        LutDrawing::kCurvePenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const LutLine& l : drawing.curve) painter.drawLine(l.x1, l.y1, l.x2, l.y2);
}

void LutGraph::mouseMoveEvent(QMouseEvent* event) { Mouse(event); }

// A press counts as a move with the button held, so a click without a drag takes effect too.
void LutGraph::mousePressEvent(QMouseEvent* event) { Mouse(event); }

void LutGraph::Mouse(QMouseEvent* event) {
    unsigned keys = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton) keys |= kLutMouseLeft;
    if (buttons & Qt::RightButton) keys |= kLutMouseRight;
    // Every other button, not only the middle one, sets kLutMouseMiddle.
    if (buttons & ~(Qt::LeftButton | Qt::RightButton)) keys |= kLutMouseMiddle;
    if (event->modifiers() & Qt::ShiftModifier) keys |= kLutMouseShift;
    if (event->modifiers() & Qt::ControlModifier) keys |= kLutMouseControl;
    // mapToParent gives the same coordinate space that graphOrigin was given in, not the graph's
    // own.
    const QPoint inWindow = mapToParent(event->position().toPoint());
    editor_.OnMouseMove(inWindow.x(), inWindow.y(), keys);
    event->accept();
}

}  // namespace zz
