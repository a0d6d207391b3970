#pragma once
// The list view of a traffic log (the terminal's lines, the communication dialog's messages).
// Every line is stored at once, so the list always reads back complete. The view is drawn by hand:
// all rows are one height, so the scroll range is the line count and a paint draws only the rows
// in sight. An append costs the same whether the list holds ten lines or thirty thousand; the
// view takes in new lines at the next event-loop turn, or once per frame (33 ms) while they keep
// coming; a hidden list is never measured, scrolled or painted.
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QRawFont>
#include <QStaticText>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <vector>

namespace zz {

class TrafficList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TrafficList(QWidget* parent = nullptr);

    // The newest line; the view follows it unless the user has scrolled back.
    void Append(const QString& line);
    // Drops the oldest line (a bounded log keeps the newest).
    void DropOldest();
    void Clear();

    int Count() const;
    QString Line(int index) const;
    QStringList Lines() const;

    // The first line in sight and how many lines the view has taken in so far.
    int FirstVisibleLine() const;
    int ShownCount() const { return shownCount_; }

    // Shows what is stored now instead of at the next event-loop turn.
    void Flush();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int RowHeight() const;
    int RowsInSight() const;
    void ScheduleFlush();
    void UpdateScrollRanges();

    std::deque<QString> lines_;
    // Numbers the lines as they come, so painted text survives the front being dropped.
    uint64_t firstSerial_ = 0;
    int shownCount_ = 0;
    int droppedSinceFlush_ = 0;
    bool flushing_ = false;  // the list's own scrolling, painted once with the new ranges
    // The longest line by characters; its width sets the horizontal range.
    int longestChars_ = 0;
    QString longest_;
    int longestWidth_ = 0;
    bool widthStale_ = false;
    bool follow_ = true;  // the view stays at the newest line

    // A row in sight, laid out once: as placed glyphs, or as text where the font lacks one.
    struct PaintedRow {
        uint64_t serial;
        QGlyphRun glyphs;
        QStaticText text;
    };
    PaintedRow LayOut(uint64_t serial, const QString& line) const;

    std::vector<PaintedRow> painted_;
    QRawFont rawFont_;

    QTimer flushTimer_;
    QElapsedTimer lastFlush_;
};

}  // namespace zz
