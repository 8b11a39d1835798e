#include "framework/Beep.hpp"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <mutex>

namespace Velmara {

namespace {

std::mutex playerMutex;  // protects player (set on the GUI thread, read by Beep from any)
BeepPlayer player;

void SoundOnGuiThread(BeepKind kind) {
  BeepPlayer current;
  {
    std::lock_guard lock(playerMutex);
    current = player;
  }
  bool played = false;
  if (current) {
    try {
      played = current(kind);
    } catch (const std::exception&) {
      played = false;
    }
  }
  if (!played) QApplication::beep();
}

}  // namespace

void Beep(BeepKind kind) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  if (QThread::currentThread() == app->thread()) {
    SoundOnGuiThread(kind);
  } else {
    QMetaObject::invokeMethod(app, [kind] { SoundOnGuiThread(kind); }, Qt::QueuedConnection);
  }
}

BeepPlayer SetBeepPlayer(BeepPlayer next) {
  std::lock_guard lock(playerMutex);
  BeepPlayer previous = std::move(player);
  player = std::move(next);
  return previous;
}

}  // namespace Velmara
