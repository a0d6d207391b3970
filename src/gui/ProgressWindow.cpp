#include "gui/ProgressWindow.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "gui/WidgetProgressOwner.h"

namespace zz {

ProgressWindow::~ProgressWindow() {
    destroying_ = true;
    delete window_.data();
}

void ProgressWindow::Create(ProgressOwner& over) {
    Destroy();
    QWidget* parent = nullptr;
    if (auto* owner = dynamic_cast<WidgetProgressOwner*>(&over)) parent = owner->Widget();
    QWidget* top = parent ? parent->window() : nullptr;

    // Not on top of every window: a box opened during the transfer must be able to cover it.
    auto* frame = new QFrame(top, Qt::Tool | Qt::FramelessWindowHint);
    frame->setObjectName(QLatin1String(kObjectName));
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(1);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    text_ = new QLabel(frame);
    text_->setObjectName(QStringLiteral("ctrl1015"));
    text_->setMinimumWidth(300);
    bar_ = new QProgressBar(frame);
    bar_->setObjectName(QStringLiteral("ctrl1013"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    window_ = frame;
    QObject::connect(frame, &QObject::destroyed, [this] {
        text_ = nullptr;
        bar_ = nullptr;
        if (!destroying_ && onDestroyed_) onDestroyed_();
    });

    frame->adjustSize();
    if (top) {
        const QRect area = top->frameGeometry();
        frame->move(area.center() - QPoint(frame->width() / 2, frame->height() / 2));
    }
    frame->show();
    frame->raise();
    frame->repaint();
}

void ProgressWindow::Destroy() {
    if (!window_) return;
    destroying_ = true;
    delete window_.data();
    destroying_ = false;
}

bool ProgressWindow::IsVisible() const { return window_ && window_->isVisible(); }

void ProgressWindow::SetText(const std::string& text) {
    if (!text_) return;
    text_->setText(QString::fromStdString(text));
    window_->adjustSize();
    text_->repaint();
}

void ProgressWindow::SetPosition(int percent) {
    // The pass reports every row; a synchronous repaint is worth it only when the bar moves.
    if (!bar_ || bar_->value() == percent) return;
    bar_->setValue(percent);
    bar_->repaint();
}

QString ProgressWindow::Text() const { return text_ ? text_->text() : QString(); }

int ProgressWindow::Position() const { return bar_ ? bar_->value() : -1; }

}  // namespace zz
