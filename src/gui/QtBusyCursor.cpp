/*
 * Begin pushes an application-wide wait cursor; each End pops one, so calls must pair.
 */
#include "gui/QtBusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace zz {

void QtBusyCursor::Begin() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void QtBusyCursor::End() { QApplication::restoreOverrideCursor(); }

}  // namespace zz
