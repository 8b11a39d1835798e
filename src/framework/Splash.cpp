/*
 * Shows a splash picture that a single-shot timer checks, first after the minimum time and then
 * every kRecheck, until the main window exists or the options say to close. Finish stops the
 * timer, closes the splash (which deletes itself on close) and raises the main window.
 */
#include "framework/Splash.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace Velmara {

Splash::Splash(const QPixmap& picture, std::chrono::milliseconds minimum, unsigned options,
               std::function<QWidget*()> mainWindow)
    : QSplashScreen(picture), options_(options), mainWindow_(std::move(mainWindow)),
      timer_(new QTimer(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_->start(minimum);
}

bool Splash::CloseAtTick(bool mainWindowExists, unsigned options) {
  // With kCloseOnInput alone and no main window this returns false, so Tick restarts the timer.
  return (options & kCloseAtFirstTick) != 0 || mainWindowExists;
}

void Splash::Tick() {
  if (CloseAtTick(mainWindow_ && mainWindow_() != nullptr, options_)) {
    Finish();
  } else {
    timer_->start(kRecheck);
  }
}

void Splash::Finish() {
  timer_->stop();
  QWidget* main = mainWindow_ ? mainWindow_() : nullptr;
  close();
  if (main != nullptr) {
    main->raise();
    main->activateWindow();
  }
}

// QSplashScreen closes on a click by itself; here only when asked to.
void Splash::mousePressEvent(QMouseEvent*) {
  // Without kCloseOnInput, a click is ignored here instead of reaching QSplashScreen, which would
  // close.
  if ((options_ & kCloseOnInput) != 0) Finish();
}

void Splash::keyPressEvent(QKeyEvent*) {
  if ((options_ & kCloseOnInput) != 0) Finish();
}

}  // namespace Velmara
