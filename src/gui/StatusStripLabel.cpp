/*
 * A scaled label, named by its control id, that swaps its pixmap and tooltip only when the picture
 * id changes. The initial id of -1 makes the first call always draw.
 */
#include "gui/StatusStripLabel.h"

#include "command/COnlineStatusUpdater.h"
#include "gui/AppResources.h"

namespace zz {

StatusStripLabel::StatusStripLabel(int ctrlId, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
    setScaledContents(true);
}

void StatusStripLabel::FitToLayout() {
    setFixedHeight(8);
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusStripLabel::ShowPicture(int pictureId) {
    if (pictureId == pictureId_) return;
    pictureId_ = pictureId;
    setPixmap(Picture(pictureId));
    // Any id other than kPictureOnline gets the offline tooltip.
    setToolTip(pictureId == kPictureOnline ? QStringLiteral("Camera online")
                                           : QStringLiteral("Camera offline"));
}

}  // namespace zz
