#include "gui/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace zz {

QtMessageSink::QtMessageSink(QString applicationTitle) : title_(std::move(applicationTitle)) {}

QWidget* QtMessageSink::Owner() const {
    // The box belongs to the window the user is working in: an open modal dialog first, then
    // the active window, then the main window.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return defaultOwner_.data();
}

MsgAnswer QtMessageSink::Show(const std::string& text, const std::string& caption, MsgIcon icon,
                              MsgButtons buttons) {
    QMessageBox box(Owner());
    box.setWindowTitle(caption.empty() ? title_ : QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    switch (icon) {
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    if (buttons == MsgButtons::YesNo)
        return result == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    return MsgAnswer::Ok;
}

}  // namespace zz
