#include "gui/CCameraIdDialog.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "binding/Core.h"
#include "gui/ReturnKeySaves.h"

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
    for (size_t k = 0; k < boxes_.size(); ++k) {
        // Typing a character moves on to the next box, as one ID field would.
        connect(boxes_[k], &QLineEdit::textEdited, this, [this, k](const QString& text) {
            // Only a one-character edit moves on; the last box keeps focus. selectAll lets the
            // next keystroke replace the existing character.
            if (text.size() == 1 && k + 1 < boxes_.size()) {
                boxes_[k + 1]->setFocus(Qt::TabFocusReason);
                boxes_[k + 1]->selectAll();
            }
        });
        // The dialog watches each box's keys so a Paste can be caught before a box, limited to one
        // character, keeps only the first.
        boxes_[k]->installEventFilter(this);
        new ReturnKeySaves(boxes_[k], [this] {
            // Return saves only while the Save button is shown, i.e. in the mode where CanSave
            // allowed it.
            if (!save_->isHidden()) OnSave();
        });
    }

    JoinLists();
    CameraIdEditor::Boxes text;
    editor_.Read(text);
    for (size_t k = 0; k < boxes_.size(); ++k) boxes_[k]->setText(QString::fromLatin1(text[k]));
    save_->setVisible(CameraIdEditor::CanSave(core.factoryMode));
}

void CCameraIdDialog::PasteFrom(size_t first, const QString& text) {
    size_t k = first;
    // A copied ID often brings its line end along.
    for (const QChar c : text.trimmed()) {
        if (k >= boxes_.size()) break;
        boxes_[k++]->setText(QString(c));
    }
    // Focus goes to the box after the last filled one, capped at the last box; an empty clipboard
    // leaves the focus on box first.
    QLineEdit* next = boxes_[std::min(k, boxes_.size() - 1)];
    next->setFocus(Qt::TabFocusReason);
    next->selectAll();
}

bool CCameraIdDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        for (size_t k = 0; k < boxes_.size(); ++k) {
            if (watched != boxes_[k]) continue;
            // A pasted ID fills the boxes from here on, not only the first one.
            PasteFrom(k, QGuiApplication::clipboard()->text());
            // Returning true swallows the key, so the box's own paste does not run as well.
            return true;
        }
    }
    return StatusDialog::eventFilter(watched, event);
}

void CCameraIdDialog::OnSave() {
    CameraIdEditor::Boxes text;
    // An empty box gives an empty string for its position.
    for (size_t k = 0; k < boxes_.size(); ++k) text[k] = boxes_[k]->text().toLatin1().toStdString();
    editor_.Save(text);
}

}  // namespace zz
