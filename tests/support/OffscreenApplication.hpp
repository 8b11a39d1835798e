// The widget tests' one QApplication, on the offscreen platform unless one is chosen.
#pragma once

#include <QtWidgets/QApplication>

namespace Velmara::Test {

inline void StartOffscreenApplication() {
  if (QApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test_widgets";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own statics (the input devices of key events) may go first at exit.
  new QApplication(argc, argv);
}

}  // namespace Velmara::Test
