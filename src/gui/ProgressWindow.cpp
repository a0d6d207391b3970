#include "gui/ProgressWindow.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/ProgressInputGuard.h"
#include "gui/StillProgressBar.h"
#include "gui/WidgetProgressOwner.h"

namespace zz {

ProgressWindow::ProgressWindow() : context_(std::make_unique<QObject>()) {}

ProgressWindow::~ProgressWindow() {
    destroying_ = true;
    delete shown_.frame.data();
    delete spare_.frame.data();
}

ProgressWindow::Parts ProgressWindow::Build(QWidget* top) {
    Parts parts;
    // Not on top of every window: a box opened during the transfer must be able to cover it.
    auto* frame = new QFrame(top, Qt::Tool | Qt::FramelessWindowHint);
    parts.frame = frame;
    frame->setObjectName(QLatin1String(kObjectName));
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(1);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    parts.text = new QLabel(frame);
    parts.text->setObjectName(QStringLiteral("ctrl1015"));
    parts.text->setMinimumWidth(300);
    parts.bar = new StillProgressBar(frame);
    parts.bar->setObjectName(QStringLiteral("ctrl1013"));
    parts.bar->setRange(0, 100);
    parts.bar->setValue(0);
    layout->addWidget(parts.text);
    layout->addWidget(parts.bar);
    auto* cancel = new QPushButton(QObject::tr("Cancel"), frame);
    cancel->setObjectName(QLatin1String(kCancelObjectName));
    cancel->setToolTip(QObject::tr("Stop after the request under way"));
    layout->addWidget(cancel, 0, Qt::AlignRight);
    const auto onCancel = [this] { Cancel(); };
    QObject::connect(cancel, &QPushButton::clicked, frame, onCancel);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), frame);
    QObject::connect(escape, &QShortcut::activated, frame, onCancel);
    parts.stepTimer = new QTimer(frame);
    parts.stepTimer->setSingleShot(true);
    QObject::connect(parts.stepTimer, &QTimer::timeout, frame, [this] { ShowPending(); });
    // Over its owner without taking the focus from it (see ProgressInputGuard).
    frame->setAttribute(Qt::WA_ShowWithoutActivating);
    return parts;
}

void ProgressWindow::Create(ProgressOwner& over) {
    Destroy();
    QWidget* parent = nullptr;
    if (auto* owner = dynamic_cast<WidgetProgressOwner*>(&over)) parent = owner->Widget();
    QWidget* top = parent ? parent->window() : nullptr;

    shown_ = spare_;
    spare_ = Parts{};
    if (shown_.frame && shown_.frame->parentWidget() != top) delete shown_.frame.data();
    if (!shown_.frame) shown_ = Build(top);
    QWidget* frame = shown_.frame.data();
    lastStep_.invalidate();
    QObject::connect(frame, &QObject::destroyed, [this] {
        guard_.reset();
        shown_ = Parts{};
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
    guard_ = std::make_unique<ProgressInputGuard>(frame, [this] { Cancel(); });
}

void ProgressWindow::Cancel() const {
    if (onCancel_) onCancel_();
}

void ProgressWindow::Destroy() {
    if (!shown_.frame) return;
    QPointer<QWidget> top = shown_.frame->parentWidget();
    guard_.reset();
    destroying_ = true;
    delete shown_.frame.data();
    destroying_ = false;
    // The next transfer's window is made when the tool is idle again: a native window costs
    // round trips to the X server, milliseconds that would otherwise pass before the first
    // request leaves. Each transfer still gets a window of its own: one that was shown could
    // still receive the window manager's late focus change after it was hidden.
    QTimer::singleShot(0, context_.get(), [this, top] {
        if (!top || spare_.frame || shown_.frame) return;
        spare_ = Build(top);
        (void)spare_.frame->winId();
    });
}

bool ProgressWindow::IsVisible() const { return shown_.frame && shown_.frame->isVisible(); }

void ProgressWindow::SetText(const std::string& text) {
    if (!shown_.text) return;
    shown_.text->setText(QString::fromStdString(text));
    shown_.frame->adjustSize();
    shown_.text->repaint();
}

void ProgressWindow::SetPosition(int percent) {
    if (!shown_.bar) return;
    pending_ = percent;
    if (shown_.bar->value() == percent) {
        shown_.stepTimer->stop();
        return;
    }
    // A pass reports every row and the bar repaints at once on a move, so a fast pass moves it
    // at most once per frame; the start and the full bar are always shown at once.
    const bool end = percent <= 0 || percent >= 100;
    if (end || !lastStep_.isValid() || lastStep_.elapsed() >= kFrameMs) {
        ShowPending();
    } else if (!shown_.stepTimer->isActive()) {
        shown_.stepTimer->start(static_cast<int>(kFrameMs - lastStep_.elapsed()));
    }
}

void ProgressWindow::ShowPending() {
    if (!shown_.bar) return;
    shown_.stepTimer->stop();
    lastStep_.restart();
    shown_.bar->setValue(pending_);  // repaints at once when the bar moves
}

QString ProgressWindow::Text() const { return shown_.text ? shown_.text->text() : QString(); }

int ProgressWindow::Position() const { return shown_.bar ? shown_.bar->value() : -1; }

}  // namespace zz
