/*
 * Paints a horizontal, non-inverted bar from two cached pixmaps, the style's drawing at the
 * minimum and at the maximum. These are redrawn only when size, pixel ratio, palette, enabled
 * state or style change. Each paint lays the empty pixmap down and copies the full pixmap's left
 * part up to the value. Busy bars and bars laid out another way go to the style unchanged.
 */
#include "gui/StillProgressBar.h"

#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace zz {

void StillProgressBar::DrawEnds(const QStyleOptionProgressBar& option) {
    const qreal ratio = devicePixelRatioF();
    const auto draw = [&](int progress) {
        // Sized in device pixels with the ratio set, so the cached drawings stay sharp on
        // high-density screens.
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QStyleOptionProgressBar end = option;
        end.progress = progress;
        end.textVisible = false;
        style()->drawControl(QStyle::CE_ProgressBar, &end, &painter, this);
        return pixmap;
    };
    empty_ = draw(option.minimum);
    full_ = draw(option.maximum);
}

void StillProgressBar::paintEvent(QPaintEvent*) {
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // A style starts its animation for the object a bar is drawn for; drawn for none, it draws
    // the bar as it stands.
    option.styleObject = nullptr;
    const qint64 span = static_cast<qint64>(option.maximum) - option.minimum;
    if (span <= 0 || orientation() != Qt::Horizontal || invertedAppearance()) {
        // A busy bar, or one laid out otherwise: the style draws it whole.
        QStylePainter painter(this);
        painter.drawControl(QStyle::CE_ProgressBar, option);
        return;
    }
    const DrawnFor now{size(), devicePixelRatioF(), palette().cacheKey(), isEnabled(), style()};
    if (!(now == drawnFor_)) {
        DrawEnds(option);
        drawnFor_ = now;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, empty_);
    const QRect contents = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    const qint64 done = static_cast<qint64>(option.progress) - option.minimum;
    // Example: contents starting at x 2 and 100 wide, range 0..200, value 50 gives fill = 2 +
    // 100*50/200 = 52. At the maximum the whole width is copied, frame included.
    const int fill = contents.left() + static_cast<int>(contents.width() * done / span);
    if (done > 0) {
        const QRectF shown(0, 0, done >= span ? width() : fill, height());
        const qreal ratio = full_.devicePixelRatio();
        painter.drawPixmap(shown, full_,
                           QRectF(0, 0, shown.width() * ratio, shown.height() * ratio));
    }
    if (option.textVisible)
        style()->drawControl(QStyle::CE_ProgressBarLabel, &option, &painter, this);
}

}  // namespace zz
