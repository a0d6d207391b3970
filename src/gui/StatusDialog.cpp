/*
 * Sets up the modal base window with its status strip, which starts with the offline picture. A
 * derived window builds its controls, calls AddClosingRows to place the OK row and the strip last,
 * then calls JoinLists. Only a joined dialog unregisters from the online status and window lock
 * lists when it is destroyed.
 */
#include "gui/StatusDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "binding/Core.h"
#include "gui/AppResources.h"
#include "gui/StatusStripLabel.h"

namespace zz {

StatusDialog::StatusDialog(Core& core, int stripId, QWidget* parent)
    : QDialog(parent), core_(core) {
    EnsureResources();
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    strip_ = new StatusStripLabel(stripId, this);
    strip_->FitToLayout();
    SetStripPicture(kPictureOffline);
}

StatusDialog::~StatusDialog() {
    if (joined_) {
        core_.notifier.Unregister(*this);
        core_.windowLocks.Unregister(*this);
    }
}

void StatusDialog::JoinLists() {
    core_.notifier.Register(*this);
    core_.windowLocks.Register(*this);
    joined_ = true;
}

QPushButton* StatusDialog::MakeButton(int ctrlId, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
    // Not auto-default, so a focused button does not take Return from the OK button that
    // AddClosingRows makes the default.
    button->setAutoDefault(false);
    return button;
}

void StatusDialog::AddClosingRows(QVBoxLayout* layout, QWidget* left) {
    QPushButton* ok = MakeButton(1, QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    if (left) row->addWidget(left);
    row->addStretch(1);
    row->addWidget(ok);
    layout->addLayout(row);
    layout->addWidget(strip_);
}

void StatusDialog::SetStripPicture(int pictureId) {
    // Stored before drawing, so StripPicture reports the last picture asked for even though the
    // strip skips unchanged ones.
    stripPicture_ = pictureId;
    strip_->ShowPicture(pictureId);
}

}  // namespace zz
