#pragma once
// Pauses a document's communication while the GUI thread changes the network: no new
// broadcast or scheduling step starts, and the GUI thread waits a bounded time for the
// step in progress to end while it keeps running the jobs the threads post and the
// events of its own loop. When the time runs out the pause is not taken and the caller
// must leave the network alone: the communication thread may still be walking it.
//
// The rule of the wait: what the GUI thread runs meanwhile is only painting and the
// threads' results. Commands posted meanwhile, windows to open, history reads and prints
// are held (PauseHold) and run after the command that took the pause returns, in the
// order they came: the command is half done, and another one started under it would see
// or change a network the communication thread may still be walking.

#include <chrono>
#include <functional>
#include <memory>

#include "network/CommContext.hpp"

namespace Velmara {

struct PauseTimes {
  std::chrono::milliseconds limit_{60000};  // the pause is refused after this
  std::chrono::milliseconds step_{1000};    // between two looks at the communication side
};

// Runs the GUI loop's event processing for at most `upTo`, returning early when woken (a
// windowed program processes its events so views keep painting; the headless loop waits
// on its wake-up). Empty: the pause just sleeps.
using PauseWait = std::function<void(std::chrono::milliseconds upTo)>;

// Taken on the GUI thread while a pause waits (its events and the threads' jobs run); the
// windowed program holds back posted commands, new windows and prints until the token goes.
// Empty: nothing is held (the headless loop runs no such work).
using PauseHold = std::function<std::shared_ptr<void>()>;

class CommPause {
 public:
  // `active` tells whether the communication side is busy or has commands queued;
  // `runPending` runs the GUI jobs. All three callables run on this thread only.
  CommPause(CommFlags& flags, const std::function<bool()>& active,
            const std::function<void()>& runPending, PauseTimes times = {},
            const PauseWait& wait = {}, const PauseHold& hold = {});
  // Restores the pause flag as it was (pauses may nest).
  ~CommPause();
  CommPause(const CommPause&) = delete;
  CommPause& operator=(const CommPause&) = delete;

  // False when the limit passed with the communication side still active: the network
  // must not be changed.
  bool Taken() const { return taken_; }

 private:
  CommFlags& flags_;
  bool wasPaused_;
  bool taken_ = true;
};

}  // namespace Velmara
