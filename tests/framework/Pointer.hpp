#pragma once
// The pointer entering and leaving a widget, as the window system reports it.

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QPointF>
#include <QWidget>

namespace Velmara::Test {

inline void PointerEnters(QWidget& widget) {
  const QPointF inside(2, 2);
  QEnterEvent enter(inside, widget.mapTo(widget.window(), inside), widget.mapToGlobal(inside));
  QCoreApplication::sendEvent(&widget, &enter);
}

inline void PointerLeaves(QWidget& widget) {
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&widget, &leave);
}

}  // namespace Velmara::Test
