#pragma once
// A progress bar that moves only when its value does, and moves cheaply. The Fusion style
// animates a running bar (moving stripes) at 60 frames a second, which during a fast camera pass
// repaints the progress window far more often than its value changes; this bar is drawn without
// that animation. Each move repaints at once, so the bar keeps the style's drawing of an empty
// and a full bar and shows the part of the full one up to its value, plus the label.
#include <QPixmap>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace zz {

class StillProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the kept drawings were made for; anything else draws them again.
    struct DrawnFor {
        QSize size;
        qreal pixelRatio = 0;
        qint64 palette = 0;
        bool enabled = false;
        const QStyle* style = nullptr;
        bool operator==(const DrawnFor&) const = default;
    };
    void DrawEnds(const QStyleOptionProgressBar& option);

    DrawnFor drawnFor_;
    QPixmap empty_;
    QPixmap full_;
};

}  // namespace zz
