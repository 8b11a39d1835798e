/*
 * Reads the Caps, Num and Scroll Lock indicators from the X server through XKB when built with X11
 * and running on an X11 connection; otherwise it reports nothing.
 */
#include "framework/LockKeys.hpp"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef NV_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace Velmara {

std::optional<LockKeys> QueryLockKeys() {
#ifdef NV_HAVE_X11
  auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  // No application, or a platform without an X11 display such as offscreen, gives no answer.
  if (display == nullptr) return std::nullopt;
  // By name: which indicator bit is which depends on the keyboard map.
  const auto lit = [display](const char* name) {
    Bool on = False;
    // True looks up only an atom that already exists and creates none; a missing indicator reads
    // as off.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
    return on == True;
  };
  return LockKeys{lit("Caps Lock"), lit("Num Lock"), lit("Scroll Lock")};
#else
  return std::nullopt;
#endif
}

}  // namespace Velmara
