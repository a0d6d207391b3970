/*
 * Keeps the mouse wheel from changing a drop-down, spin box or slider that lacks the focus. When
 * such a control is polished, it loses wheel focus so that a wheel turn cannot focus it. On a
 * wheel event, GuardedControl climbs from the widget under the pointer to the control it belongs
 * to. If that control has no focus, the event is resent to the viewport of the nearest scroll area
 * above it and is consumed.
 */
#include "gui/WheelFocusGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace zz {

namespace {

// Scroll bars are sliders too; leaving them out keeps every scroll area's own bars working with
// the wheel.
bool ChangesOnWheel(QWidget* widget) {
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) return true;
    // A scroll bar is for scrolling.
    return qobject_cast<QAbstractSlider*>(widget) && !qobject_cast<QScrollBar*>(widget);
}

}  // namespace

QWidget* WheelFocusGuard::GuardedControl(QWidget* widget) {
    // The climb lets a part of a control, such as a spin box's inner edit, find its control; it
    // stops at the window's edge.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (ChangesOnWheel(w)) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool WheelFocusGuard::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish) {
        // Such controls take the focus from the wheel by default, which would defeat the rule.
        if (ChangesOnWheel(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel) return false;
    QWidget* control = GuardedControl(widget);
    if (!control || control->hasFocus()) return false;
    // The page the control sits on scrolls instead.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area) continue;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Only the position is remapped, into the viewport's coordinates; deltas, buttons,
        // modifiers, phase and inversion are passed as they came.
        QWheelEvent passed(area->viewport()->mapFromGlobal(wheel->globalPosition()),
                           wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
        QCoreApplication::sendEvent(area->viewport(), &passed);
        break;
    }
    // Consumed even when no scroll area lies above, so an unfocused control never sees the wheel.
    return true;
}

}  // namespace zz
