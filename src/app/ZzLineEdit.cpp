/*
 * A line edit that emits FocusLeft with its control id when focus leaves for any reason other than
 * a popup, and, while spinnerId_ is non-zero and the field is writable, turns Up and Down into
 * StepRequested of +1 or -1.
 */
#include "app/ZzLineEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace zz {

ZzLineEdit::ZzLineEdit(int ctrlId, QWidget* parent) : QLineEdit(parent), ctrlId_(ctrlId) {
    // The object name "ctrl" plus the id, such as ctrl1422, lets the field be looked up by its
    // control id.
    setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
}

void ZzLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu borrows the focus without the user leaving the field.
    if (event->reason() != Qt::PopupFocusReason) emit FocusLeft(ctrlId_);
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
