#include "gui/ZzComboBox.h"

#include <QAbstractItemView>

namespace zz {

ZzComboBox::ZzComboBox(int ctrlId, QWidget* parent) : QComboBox(parent), ctrlId_(ctrlId) {
    setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The wheel changes a live list only once the user has put the focus on it.
    setFocusPolicy(Qt::StrongFocus);
}

void ZzComboBox::showPopup() {
    QComboBox::showPopup();
    // A list without entries has no drop-down part to open.
    if (open_ || !view() || !view()->isVisible()) return;
    open_ = true;
    emit DropDownChanged(ctrlId_, true);
}

void ZzComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (open_) {
        open_ = false;
        emit DropDownChanged(ctrlId_, false);
    }
}

}  // namespace zz
