#include "gui/QtEventPump.h"

#include <QCoreApplication>

namespace zz {

void QtEventPump::DispatchPending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace zz
