#pragma once
// A modal companion window of the main window: a dialog with the online status strip along its
// bottom edge, in the online status and window lock lists for as long as it exists.
#include <QDialog>

#include "command/COnlineStatusUpdater.h"
#include "command/WindowLockList.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zz {

class StatusStripLabel;

class Core;

class StatusDialog : public QDialog, public COnlineStatusUpdater, public LockableWindow {
    Q_OBJECT
public:
    // Joins both lists; the strip takes the current picture as it joins.
    StatusDialog(Core& core, int stripId, QWidget* parent);
    ~StatusDialog() override;

    // COnlineStatusUpdater
    void SetStripPicture(int pictureId) override;
    // LockableWindow
    // The transfers that lock the windows show the application-modal progress window, which
    // blocks their input; greying every widget would only cost two full repaints.
    void EnableWindow(bool /*enable*/) override {}

    StatusStripLabel* StatusStrip() const { return strip_; }
    int StripPicture() const { return stripPicture_; }
    // The child with the control id (object name "ctrl<id>"), or nullptr.
    template <typename T>
    T* Control(int ctrlId) const {
        return findChild<T*>(QStringLiteral("ctrl%1").arg(ctrlId));
    }

protected:
    // Called by the derived window once its controls exist (the strip goes below them).
    void JoinLists();
    QPushButton* MakeButton(int ctrlId, const QString& text);
    // The window's last rows: left (if any), then OK on the right, which closes it; the strip.
    void AddClosingRows(QVBoxLayout* layout, QWidget* left = nullptr);
    Core& core_;

private:
    StatusStripLabel* strip_ = nullptr;
    int stripPicture_ = kPictureOffline;
    bool joined_ = false;
};

}  // namespace zz
