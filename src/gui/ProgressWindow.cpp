#include "gui/ProgressWindow.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/StillProgressBar.h"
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
    bar_ = new StillProgressBar(frame);
    bar_->setObjectName(QStringLiteral("ctrl1013"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    auto* cancel = new QPushButton(QObject::tr("Cancel"), frame);
    cancel->setObjectName(QLatin1String(kCancelObjectName));
    cancel->setToolTip(QObject::tr("Stop after the request under way"));
    layout->addWidget(cancel, 0, Qt::AlignRight);
    const auto onCancel = [this] {
        if (onCancel_) onCancel_();
    };
    QObject::connect(cancel, &QPushButton::clicked, frame, onCancel);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), frame);
    QObject::connect(escape, &QShortcut::activated, frame, onCancel);
    stepTimer_ = new QTimer(frame);
    stepTimer_->setSingleShot(true);
    QObject::connect(stepTimer_, &QTimer::timeout, frame, [this] { ShowPending(); });
    lastStep_.invalidate();
    window_ = frame;
    QObject::connect(frame, &QObject::destroyed, [this] {
        text_ = nullptr;
        bar_ = nullptr;
        stepTimer_ = nullptr;
        if (!destroying_ && onDestroyed_) onDestroyed_();
    });

    frame->adjustSize();
    if (top) {
        const QRect area = top->frameGeometry();
        frame->move(area.center() - QPoint(frame->width() / 2, frame->height() / 2));
    }
    frame->setWindowModality(Qt::ApplicationModal);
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
    if (!bar_) return;
    pending_ = percent;
    if (bar_->value() == percent) {
        stepTimer_->stop();
        return;
    }
    // A pass reports every row and the bar repaints at once on a move, so a fast pass moves it
    // at most once per frame; the start and the full bar are always shown at once.
    const bool end = percent <= 0 || percent >= 100;
    if (end || !lastStep_.isValid() || lastStep_.elapsed() >= kFrameMs) {
        ShowPending();
    } else if (!stepTimer_->isActive()) {
        stepTimer_->start(static_cast<int>(kFrameMs - lastStep_.elapsed()));
    }
}

void ProgressWindow::ShowPending() {
    if (!bar_) return;
    stepTimer_->stop();
    lastStep_.restart();
    bar_->setValue(pending_);  // repaints at once when the bar moves
}

QString ProgressWindow::Text() const { return text_ ? text_->text() : QString(); }

int ProgressWindow::Position() const { return bar_ ? bar_->value() : -1; }

}  // namespace zz
