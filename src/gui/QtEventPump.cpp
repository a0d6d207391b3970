/*
 * Runs all pending Qt events. PassTurn does the same at most once per kPassTurnInterval and
 * returns at once on calls in between.
 */
#include "gui/QtEventPump.h"

#include <QCoreApplication>

namespace zz {

void QtEventPump::DispatchPending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtEventPump::PassTurn() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPassTurn_ < kPassTurnInterval) return;
    lastPassTurn_ = now;
    DispatchPending();
}

}  // namespace zz
