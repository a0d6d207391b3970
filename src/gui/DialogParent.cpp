#include "gui/DialogParent.h"

#include <QApplication>
#include <QWidget>

#include "gui/ProgressWindow.h"

namespace zz {

QWidget* ShowingProgressWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->isVisible() && w->objectName() == QLatin1String(ProgressWindow::kObjectName))
            return w;
    return nullptr;
}

QWidget* DialogParent(QWidget* preferred) {
    QWidget* progress = ShowingProgressWindow();
    QWidget* modal = QApplication::activeModalWidget();
    if (progress && modal) {
        // A dialog that started the transfer is under the progress window; one opened during
        // the transfer is above it already.
        for (QWidget* w = progress->parentWidget(); w; w = w->parentWidget())
            if (w == modal) return progress;
        return modal;
    }
    if (modal) return modal;
    if (progress) return progress;
    return preferred;
}

}  // namespace zz
