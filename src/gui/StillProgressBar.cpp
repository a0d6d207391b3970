#include "gui/StillProgressBar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace zz {

void StillProgressBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // A style starts its animation for the object a bar is drawn for; drawn for none, it draws
    // the bar as it stands.
    option.styleObject = nullptr;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

}  // namespace zz
