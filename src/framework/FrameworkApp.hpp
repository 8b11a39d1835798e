#pragma once
// The application object: Qt's, with the per-user settings kept under the maker's name, and
// an event dispatch that survives exceptions: one escaping any handler is logged, beeped,
// and the loop goes on.

#include <QApplication>

namespace Velmara {

class FrameworkApp : public QApplication {
  Q_OBJECT

 public:
  static constexpr const char* kOrganisation = "Velmara";

  FrameworkApp(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace Velmara
