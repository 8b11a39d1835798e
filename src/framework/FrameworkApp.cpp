/*
 * A QApplication that names the organisation for settings and wraps every event dispatch in
 * CallGuarded.
 */
#include "framework/FrameworkApp.hpp"

#include "framework/DispatchGuard.hpp"

namespace Velmara {

FrameworkApp::FrameworkApp(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName(kOrganisation);
}

bool FrameworkApp::notify(QObject* receiver, QEvent* event) {
  bool result = false;
  // If a handler throws, result stays false and the event counts as not handled.
  CallGuarded([&] { result = QApplication::notify(receiver, event); });
  return result;
}

}  // namespace Velmara
