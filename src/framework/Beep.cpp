/*
 * Sends each beep to the GUI thread and plays it with the installed player. When no player is
 * installed, or the player returns false or throws a std::exception, it falls back to the Qt
 * application beep. SetBeepPlayer and SoundOnGuiThread share the player under one mutex.
 * DesktopSoundPlayer builds a libcanberra player keyed by BeepSoundName.
 */
#include "framework/Beep.hpp"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include <canberra.h>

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
    // The player is copied under the lock and called after the lock is released, so a player that
    // calls SetBeepPlayer does not deadlock.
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
    // Queued on the application object, so the sound plays only once the GUI event loop runs.
    QMetaObject::invokeMethod(app, [kind] { SoundOnGuiThread(kind); }, Qt::QueuedConnection);
  }
}

BeepPlayer SetBeepPlayer(BeepPlayer next) {
  std::lock_guard lock(playerMutex);
  BeepPlayer previous = std::move(player);
  player = std::move(next);
  return previous;
}

const char* BeepSoundName(BeepKind kind) {
  switch (kind) {
    case BeepKind::Information:
      return "dialog-information";
    case BeepKind::Warning:
      return "dialog-warning";
    case BeepKind::Error:
      return "dialog-error";
    case BeepKind::Default:
      break;
  }
  // Default falls through to the plain bell.
  return "bell";
}

BeepPlayer DesktopSoundPlayer() {
  // One context for the process, made at the first beep (GUI thread only, as is the player).
  return [](BeepKind kind) {
    // A failed create or open caches nullptr, so every later beep falls back to the bell.
    static ca_context* context = [] {
      ca_context* made = nullptr;
      if (ca_context_create(&made) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
      ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Norvane Monitor", CA_PROP_APPLICATION_ID,
                              "norvane-monitor", nullptr);
      if (ca_context_open(made) != CA_SUCCESS) {
        ca_context_destroy(made);
        return static_cast<ca_context*>(nullptr);
      }
      return made;
    }();
    if (context == nullptr) return false;
    return ca_context_play(context, 0, CA_PROP_EVENT_ID, BeepSoundName(kind), nullptr) == CA_SUCCESS;
  };
}

}  // namespace Velmara
