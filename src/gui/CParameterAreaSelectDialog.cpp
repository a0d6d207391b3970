/*
 * Asks for one parameter flash area from a drop-down list. The caption, prompt and entries come
 * from ParameterAreaSelection for the given mode and the factory-mode state read at construction.
 * OK maps the chosen entry's text back to an area number; Cancel leaves Result at kInvalidArea.
 */
#include "gui/CParameterAreaSelectDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "binding/Core.h"
#include "gui/StatusStripLabel.h"

namespace zz {

CParameterAreaSelectDialog::CParameterAreaSelectDialog(Core& core, int mode, QWidget* parent)
    : StatusDialog(core, kStatusStripId, parent), selection_(mode, core.factoryMode.IsOn()) {
    setObjectName(QStringLiteral("CParameterAreaSelectDialog"));
    setWindowTitle(QString::fromLatin1(selection_.Caption()));

    prompt_ = new QLabel(QString::fromLatin1(selection_.Prompt()), this);
    prompt_->setObjectName(QStringLiteral("ctrl%1").arg(kPromptId));
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("ctrl%1").arg(kListId));
    for (const std::string& item : selection_.Items()) list_->addItem(QString::fromLatin1(item));
    // The first entry is preselected, so pressing OK at once picks it.
    list_->setCurrentIndex(0);
    prompt_->setBuddy(list_);
    QPushButton* ok = MakeButton(1, QStringLiteral("OK"));
    QPushButton* cancel = MakeButton(2, QStringLiteral("Cancel"));
    ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 4);
    layout->addWidget(prompt_);
    layout->addWidget(list_);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->addWidget(StatusStrip());
    connect(ok, &QPushButton::clicked, this, &CParameterAreaSelectDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    JoinLists();
}

void CParameterAreaSelectDialog::accept() {
    // The text is mapped before QDialog::accept closes the window, so Result is already set when
    // exec returns Accepted. Cancel goes through reject and skips this.
    result_ = ParameterAreaSelection::AreaOfText(list_->currentText().toStdString());
    QDialog::accept();
}

}  // namespace zz
