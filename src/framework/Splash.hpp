#pragma once
// A picture shown while the program starts: for at least a minimum time, then until the main
// window exists (looked at every 100 ms); closing it brings the main window to the front.

#include <QPixmap>
#include <QSplashScreen>

#include <chrono>
#include <functional>

class QTimer;

namespace Velmara {

class Splash : public QSplashScreen {
  Q_OBJECT

 public:
  enum Option : unsigned {
    kCloseOnInput = 1,  // any key or mouse button closes it
    kCloseAtFirstTick = 4,  // closes when the minimum time is over, main window or not
  };
  static constexpr std::chrono::milliseconds kRecheck{100};

  // `mainWindow` says whether the main window exists yet (null: not yet).
  Splash(const QPixmap& picture, std::chrono::milliseconds minimum, unsigned options,
         std::function<QWidget*()> mainWindow);

  // What a tick decides: close now, or look again after kRecheck.
  static bool CloseAtTick(bool mainWindowExists, unsigned options);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Tick();
  void Finish();

  unsigned options_;
  std::function<QWidget*()> mainWindow_;
  QTimer* timer_;
};

}  // namespace Velmara
