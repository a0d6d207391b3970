/*
 * Builds a vertical pair of small auto-repeating arrow buttons. Each click, including each repeat
 * while a button is held, emits Stepped with the control id, +1 for up and -1 for down.
 */
#include "gui/SpinArrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace zz {

SpinArrows::SpinArrows(int ctrlId, QWidget* parent) : QWidget(parent), ctrlId_(ctrlId) {
    // Named "ctrl<id>" like the other controls, so lookups by control id find it.
    setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto make = [this, layout](Qt::ArrowType arrow, int delta, const char* name) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        // Held down, a button clicks after 400 ms and then every 80 ms, one step each time.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(400);
        button->setAutoRepeatInterval(80);
        button->setFixedSize(18, 12);
        button->setIconSize(QSize(8, 6));
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QToolButton::clicked, this,
                [this, delta] { emit Stepped(ctrlId_, delta); });
        layout->addWidget(button);
        return button;
    };
    up_ = make(Qt::UpArrow, 1, "up");
    down_ = make(Qt::DownArrow, -1, "down");
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(18);
}

}  // namespace zz
