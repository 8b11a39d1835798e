#pragma once
// Pauses a document's communication while the GUI thread changes the network: no new
// broadcast or scheduling step starts, and the GUI thread waits a bounded time for the
// step in progress to end while it keeps running the jobs the threads post.

#include <chrono>
#include <functional>

#include "network/CommContext.hpp"

namespace Velmara {

struct PauseTimes {
  std::chrono::milliseconds limit_{60000};  // the change goes ahead after this
  std::chrono::milliseconds step_{1000};    // between two looks at the communication side
};

class CommPause {
 public:
  // `active` tells whether the communication side is busy or has commands queued;
  // `runPending` runs the GUI jobs. Both are called on this thread only.
  CommPause(CommFlags& flags, const std::function<bool()>& active,
            const std::function<void()>& runPending, PauseTimes times = {});
  // Restores the pause flag as it was (pauses may nest).
  ~CommPause();
  CommPause(const CommPause&) = delete;
  CommPause& operator=(const CommPause&) = delete;

  // False when the limit passed with the communication side still active.
  bool Idle() const { return idle_; }

 private:
  CommFlags& flags_;
  bool wasPaused_;
  bool idle_ = true;
};

}  // namespace Velmara
