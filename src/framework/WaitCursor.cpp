/*
 * Sets the wait cursor as Qt's override cursor on construction and restores it on destruction, but
 * only when a GUI application exists.
 */
#include "framework/WaitCursor.hpp"

#include <QCursor>
#include <QGuiApplication>

namespace Velmara {

WaitCursor::WaitCursor() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  set_ = true;
}

WaitCursor::~WaitCursor() {
  if (set_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace Velmara
