#include "gui/ZzLineEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "gui/DialogParent.h"

namespace zz {

ZzLineEdit::ZzLineEdit(int ctrlId, QWidget* parent) : QLineEdit(parent), ctrlId_(ctrlId) {
    setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
}

void ZzLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu borrows the focus without the user leaving the field; a click on a
    // transfer's progress window takes it away without the user leaving it either (as does a
    // window disabled for a transfer).
    QWidget* progress = ShowingProgressWindow();
    const bool takenByTransfer = progress != nullptr && progress != window();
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
