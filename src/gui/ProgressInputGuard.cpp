#include "gui/ProgressInputGuard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace zz {

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: return true;
        default: return false;
    }
}

}  // namespace

ProgressInputGuard::ProgressInputGuard(QWidget* progressWindow, std::function<void()> onEscape)
    : progress_(progressWindow), onEscape_(std::move(onEscape)) {
    qApp->installEventFilter(this);
}

ProgressInputGuard::~ProgressInputGuard() {
    if (qApp) qApp->removeEventFilter(this);
}

bool ProgressInputGuard::Reaches(QObject* watched) const {
    if (!progress_) return true;
    // A box opened during the transfer: Qt's own modality decides.
    if (QApplication::activeModalWidget() != nullptr) return true;
    QWidget* target = nullptr;
    if (watched->isWidgetType()) {
        target = static_cast<QWidget*>(watched);
    } else if (watched->inherits("QShortcut")) {
        target = qobject_cast<QWidget*>(watched->parent());
    } else if (auto* window = qobject_cast<QWindow*>(watched)) {
        // Judged at the window already: a click that went on to the widget would move the
        // keyboard focus there before any filter saw it.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) {
                target = top;
                break;
            }
        }
        if (!target) return true;
    }
    // The progress window and the windows opened over it; an action's shortcut is neither.
    for (QWidget* w = target; w; w = w->parentWidget())
        if (w == progress_) return true;
    return false;
}

bool ProgressInputGuard::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type()) || Reaches(watched)) return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && onEscape_) {
        onEscape_();
    }
    return true;
}

}  // namespace zz
