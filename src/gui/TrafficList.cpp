#include "gui/TrafficList.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace zz {

namespace {

constexpr int kTextMargin = 3;  // left of the text, as an item view leaves it
constexpr int kRowPadding = 2;  // between two rows
constexpr int kFrameMs = 33;    // a busy list repaints at most 30 times a second

}  // namespace

TrafficList::TrafficList(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Opaque throughout: a moving scroll bar then repaints only itself, never the group box and
    // window behind it; the rows fill their own background.
    setAutoFillBackground(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    flushTimer_.setSingleShot(true);
    connect(&flushTimer_, &QTimer::timeout, this, &TrafficList::Flush);
}

void TrafficList::Append(const QString& line) {
    lines_.push_back(line);
    if (line.size() > longestChars_) {
        longestChars_ = static_cast<int>(line.size());
        longest_ = line;
        widthStale_ = true;
    }
    ScheduleFlush();
}

void TrafficList::DropOldest() {
    if (lines_.empty()) return;
    lines_.pop_front();
    ++firstSerial_;
    ++droppedSinceFlush_;
    ScheduleFlush();
}

void TrafficList::Clear() {
    flushTimer_.stop();
    firstSerial_ += lines_.size();
    lines_.clear();
    painted_.clear();
    shownCount_ = 0;
    droppedSinceFlush_ = 0;
    longestChars_ = 0;
    longest_.clear();
    longestWidth_ = 0;
    widthStale_ = false;
    follow_ = true;
    UpdateScrollRanges();
    viewport()->update();
}

int TrafficList::Count() const { return static_cast<int>(lines_.size()); }

QString TrafficList::Line(int index) const {
    if (index < 0 || index >= Count()) return {};
    return lines_[static_cast<size_t>(index)];
}

QStringList TrafficList::Lines() const {
    QStringList lines;
    lines.reserve(Count());
    for (const QString& line : lines_) lines << line;
    return lines;
}

int TrafficList::FirstVisibleLine() const { return verticalScrollBar()->value(); }

void TrafficList::ScheduleFlush() {
    if (flushTimer_.isActive()) return;
    // A quiet list shows a line at the next event-loop turn; a busy one once per frame, since
    // moving the scroll bar costs more than the line itself.
    const qint64 since = lastFlush_.isValid() ? lastFlush_.elapsed() : kFrameMs;
    flushTimer_.start(static_cast<int>(std::max<qint64>(0, kFrameMs - since)));
}

void TrafficList::Flush() {
    flushTimer_.stop();
    lastFlush_.restart();
    shownCount_ = Count();
    const int dropped = droppedSinceFlush_;
    droppedSinceFlush_ = 0;
    // Only a shown list has a scroll position worth reading; a hidden one keeps what it had.
    if (!isVisible()) return;
    QScrollBar* bar = verticalScrollBar();
    follow_ = bar->value() >= bar->maximum();
    const int keep = follow_ ? 0 : std::max(0, bar->value() - dropped);
    flushing_ = true;
    UpdateScrollRanges();
    // Scrolled back, the same lines stay in sight while older ones are dropped above them.
    bar->setValue(follow_ ? bar->maximum() : keep);
    flushing_ = false;
    viewport()->update();
}

int TrafficList::RowHeight() const { return fontMetrics().height() + kRowPadding; }

int TrafficList::RowsInSight() const {
    return std::max(1, viewport()->height() / std::max(1, RowHeight()));
}

void TrafficList::UpdateScrollRanges() {
    const int rows = RowsInSight();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setSingleStep(1);
    vertical->setPageStep(rows);
    vertical->setRange(0, std::max(0, Count() - rows));

    if (widthStale_) {
        longestWidth_ = fontMetrics().horizontalAdvance(longest_) + 2 * kTextMargin;
        widthStale_ = false;
    }
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    horizontal->setPageStep(width);
    horizontal->setRange(0, std::max(0, longestWidth_ - width));
}

void TrafficList::scrollContentsBy(int, int) {
    // The list's own following repaints once, after the ranges are set.
    if (!flushing_) viewport()->update();
}

void TrafficList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.fillRect(event->rect(), palette().brush(group, QPalette::Base));
    painter.setPen(palette().color(group, QPalette::Text));
    painter.setFont(font());

    const int rowHeight = RowHeight();
    const int first = verticalScrollBar()->value();
    const int last = std::min(shownCount_, first + viewport()->height() / rowHeight + 1);
    const int x = kTextMargin - horizontalScrollBar()->value();
    const int top = kRowPadding / 2;

    // Rows still in sight keep their laid-out text; only new ones are laid out.
    if (!rawFont_.isValid()) rawFont_ = QRawFont::fromFont(font());
    const qreal ascent = QFontMetricsF(font()).ascent();
    std::vector<PaintedRow> rows;
    rows.reserve(static_cast<size_t>(std::max(0, last - first)));
    const uint64_t paintedFirst = painted_.empty() ? 0 : painted_.front().serial;
    for (int i = first; i < last; ++i) {
        const uint64_t serial = firstSerial_ + static_cast<uint64_t>(i);
        const uint64_t offset = serial - paintedFirst;
        if (!painted_.empty() && serial >= paintedFirst && offset < painted_.size())
            rows.push_back(std::move(painted_[offset]));
        else
            rows.push_back(LayOut(serial, lines_[static_cast<size_t>(i)]));
        const PaintedRow& row = rows.back();
        const int y = top + (i - first) * rowHeight;
        if (row.glyphs.isEmpty())
            painter.drawStaticText(x, y, row.text);
        else
            painter.drawGlyphRun(QPointF(x, y + ascent), row.glyphs);
    }
    painted_ = std::move(rows);
}

TrafficList::PaintedRow TrafficList::LayOut(uint64_t serial, const QString& line) const {
    PaintedRow row{serial, {}, {}};
    // Traffic is plain 8-bit text: the font's own glyphs placed side by side show it as shaping
    // would, at a fraction of the cost. A character the font lacks needs a fallback font, which
    // only full text layout finds.
    if (rawFont_.isValid()) {
        const QList<quint32> glyphs = rawFont_.glyphIndexesForString(line);
        if (!glyphs.contains(0u)) {
            const QList<QPointF> advances = rawFont_.advancesForGlyphIndexes(glyphs);
            QList<QPointF> positions;
            positions.reserve(advances.size());
            QPointF pen;
            for (const QPointF& advance : advances) {
                positions << pen;
                pen += advance;
            }
            row.glyphs.setRawFont(rawFont_);
            row.glyphs.setGlyphIndexes(glyphs);
            row.glyphs.setPositions(positions);
            return row;
        }
    }
    row.text.setText(line);
    row.text.setTextFormat(Qt::PlainText);
    row.text.setPerformanceHint(QStaticText::AggressiveCaching);
    return row;
}

void TrafficList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    flushing_ = true;
    UpdateScrollRanges();
    if (follow_) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    flushing_ = false;
    viewport()->update();
}

void TrafficList::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    Flush();
    if (follow_) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void TrafficList::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        painted_.clear();
        rawFont_ = QRawFont();
        widthStale_ = !longest_.isEmpty();
        UpdateScrollRanges();
        viewport()->update();
    }
}

QSize TrafficList::sizeHint() const { return {256, 192}; }

}  // namespace zz
