#include "gui/QtMessageSink.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

#include "gui/DialogParent.h"

namespace zz {

namespace {

// What a title bar needs beside its text: the window's icon and buttons and the frame's margins.
constexpr int kTitleBarAllowance = 150;

// A box sizes itself to its text; a caption longer than that would be cut in the title bar.
void WidenForCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const QFontMetrics plain(box.font());
    const QString caption = box.windowTitle();
    const int width = std::max(title.horizontalAdvance(caption), plain.horizontalAdvance(caption)) +
                      kTitleBarAllowance;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QtMessageSink::QtMessageSink(QString applicationTitle) : title_(std::move(applicationTitle)) {}

QWidget* QtMessageSink::Owner() const {
    // The box belongs to the window the user is working in: an open modal dialog or the progress
    // window of a transfer first, then the active window, then the main window.
    QWidget* active = QApplication::activeWindow();
    return DialogParent(active ? active : defaultOwner_.data());
}

MsgAnswer QtMessageSink::Show(const std::string& text, const std::string& caption, MsgIcon icon,
                              MsgButtons buttons) {
    // On the heap: the parent may go while the box waits (the box goes with it then).
    QPointer<QMessageBox> box = new QMessageBox(Owner());
    box->setWindowTitle(caption.empty() ? title_ : QString::fromStdString(caption));
    box->setText(QString::fromStdString(text));
    switch (icon) {
        case MsgIcon::Warning: box->setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box->setIcon(QMessageBox::Critical); break;
        case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
        case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
        case MsgIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    }
    if (buttons == MsgButtons::YesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    WidenForCaption(*box);
    // The box takes the keyboard at once, even while a disabled window had it.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    if (QWidget* progress = ShowingProgressWindow(); progress && box->parentWidget() == progress) {
        // In front of the bar's lower edge: the transfer's text and bar stay in view above.
        const QRect under = progress->frameGeometry();
        box->move(under.center().x() - box->frameGeometry().width() / 2,
                  under.bottom() - under.height() / 4);
    }
    box->raise();
    box->activateWindow();
    const int result = box->exec();
    delete box.data();
    if (buttons == MsgButtons::YesNo)
        return result == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    return MsgAnswer::Ok;
}

}  // namespace zz
