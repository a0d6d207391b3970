#include "gui/CCameraIdDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "binding/Core.h"

namespace zz {

CCameraIdDialog::CCameraIdDialog(Core& core, QWidget* parent)
    : StatusDialog(core, kStatusStripId, parent),
      editor_(core.command, core.Sink(), core.settings.CameraIdUnlockNumber()) {
    setObjectName(QStringLiteral("CCameraIdDialog"));
    setWindowTitle(QStringLiteral("Camera Id"));

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(new QLabel(QStringLiteral("Camera ID"), this));
    for (size_t k = 0; k < boxes_.size(); ++k) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("ctrl%1").arg(kBoxIds[k]));
        box->setMaxLength(1);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) + 16);
        row->addWidget(box);
        boxes_[k] = box;
    }
    save_ = MakeButton(kSaveId, QStringLiteral("Save"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 4);
    layout->addLayout(row);
    AddClosingRows(layout, save_);
    connect(save_, &QPushButton::clicked, this, &CCameraIdDialog::OnSave);

    JoinLists();
    CameraIdEditor::Boxes text;
    editor_.Read(text);
    for (size_t k = 0; k < boxes_.size(); ++k) boxes_[k]->setText(QString::fromLatin1(text[k]));
    save_->setVisible(CameraIdEditor::CanSave(core.factoryMode));
}

void CCameraIdDialog::OnSave() {
    CameraIdEditor::Boxes text;
    for (size_t k = 0; k < boxes_.size(); ++k) text[k] = boxes_[k]->text().toLatin1().toStdString();
    editor_.Save(text);
}

}  // namespace zz
