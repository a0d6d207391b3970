#include "gui/ZzLineEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "gui/ProgressWindow.h"

namespace zz {

ZzLineEdit::ZzLineEdit(int ctrlId, QWidget* parent) : QLineEdit(parent), ctrlId_(ctrlId) {
    setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
}

void ZzLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu borrows the focus without the user leaving the field; a transfer's
    // progress window, modal over every other window, takes it away without the user leaving
    // it either (as does a window disabled for a transfer).
    QWidget* modal = QApplication::activeModalWidget();
    const bool takenByTransfer = modal != nullptr && modal != window() &&
                                 modal->objectName() == QLatin1String(ProgressWindow::kObjectName);
    if (event->reason() != Qt::PopupFocusReason && isEnabled() && !takenByTransfer)
        emit FocusLeft(ctrlId_);
}

void ZzLineEdit::keyPressEvent(QKeyEvent* event) {
    if (spinnerId_ != 0 && !isReadOnly() &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        emit StepRequested(ctrlId_, event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace zz
