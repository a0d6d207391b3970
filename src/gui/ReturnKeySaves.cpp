/*
 * Filters the field's key presses. A plain Return or keypad Enter is consumed and runs the save
 * callback; every other key, and Enter with a modifier, passes on to the field.
 */
#include "gui/ReturnKeySaves.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zz {

ReturnKeySaves::ReturnKeySaves(QLineEdit* field, std::function<void()> save)
    : QObject(field), field_(field), save_(std::move(save)) {
    field->installEventFilter(this);
}

bool ReturnKeySaves::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Masking the keypad flag lets keypad Enter count as plain Enter, while Shift, Ctrl or Alt
    // with it still pass through.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) return false;
    // Taken either way: Enter never closes the dialog over a typed identifier.
    if (field_->isEnabled() && !field_->isReadOnly() && save_) save_();
    return true;
}

}  // namespace zz
