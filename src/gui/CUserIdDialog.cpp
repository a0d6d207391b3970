/*
 * Builds the user ID window: a labelled field with a Save button above the closing rows from
 * StatusDialog. The field is filled from the camera through UserIdEditor when the window is built,
 * and Save or Return in the field hands the text back to the same editor to write.
 */
#include "gui/CUserIdDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "binding/Core.h"
#include "gui/ReturnKeySaves.h"

namespace zz {

CUserIdDialog::CUserIdDialog(Core& core, QWidget* parent)
    : StatusDialog(core, kStatusStripId, parent), editor_(core.command, core.Sink()) {
    setObjectName(QStringLiteral("CUserIdDialog"));
    setWindowTitle(QStringLiteral("User Id"));

    auto* label = new QLabel(QStringLiteral("User ID"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("ctrl%1").arg(kEditId));
    // The field is at least as wide as eighteen 'W' glyphs in its own font.
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 18);
    label->setBuddy(edit_);
    QPushButton* save = MakeButton(kSaveId, QStringLiteral("Save"));

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_, 1);
    row->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 4);
    layout->addLayout(row);
    AddClosingRows(layout);
    connect(save, &QPushButton::clicked, this, &CUserIdDialog::OnSave);
    new ReturnKeySaves(edit_, [this] { OnSave(); });

    JoinLists();
    std::string text;
    // Read reports whether the camera answered and fills text only then; otherwise the field
    // starts with UserIdEditor::kPlaceholder.
    edit_->setText(QString::fromLatin1(editor_.Read(text) ? text : UserIdEditor::kPlaceholder));
}

// The text goes out as Latin-1, the encoding it was shown in; Qt turns any character Latin-1
// cannot hold into '?'.
void CUserIdDialog::OnSave() { editor_.Save(edit_->text().toLatin1().toStdString()); }

}  // namespace zz
