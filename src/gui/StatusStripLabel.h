#pragma once
// The thin online/offline strip along a window's bottom edge. Every request reports the camera
// online, so the strip is told its picture hundreds of times a pass: it redraws only on a change
// (a disabled window's strip is re-tinted on every paint, which is not cheap).
#include <QLabel>

namespace zz {

class StatusStripLabel : public QLabel {
    Q_OBJECT
public:
    StatusStripLabel(int ctrlId, QWidget* parent);

    // 8 pixels high and as wide as the layout makes it.
    void FitToLayout();
    // kPictureOnline or kPictureOffline, with its tooltip.
    void ShowPicture(int pictureId);
    int PictureId() const { return pictureId_; }

private:
    int pictureId_ = -1;
};

}  // namespace zz
