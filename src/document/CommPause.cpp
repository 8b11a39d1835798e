/*
 * Sets the pause flag on construction, then, while the communication side stays active, waits in
 * steps capped by the time left and runs posted jobs after each step. Past the limit, Taken()
 * turns false. The destructor restores the flag value found at construction.
 */
#include "document/CommPause.hpp"

#include <algorithm>
#include <thread>

namespace Velmara {

CommPause::CommPause(CommFlags& flags, const std::function<bool()>& active,
                     const std::function<void()>& runPending, PauseTimes times,
                     const PauseWait& wait, const PauseHold& hold)
    : flags_(flags), wasPaused_(flags.paused_.exchange(true)) {
  // Released when the wait ends; what it held runs once the command has returned.
  const std::shared_ptr<void> held = hold ? hold() : nullptr;
  const auto deadline = std::chrono::steady_clock::now() + times.limit_;
  while (active()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) {
      taken_ = false;
      break;
    }
    const auto step = std::min(left, times.step_);
    if (wait)
      wait(step);
    else
      std::this_thread::sleep_for(step);
    runPending();
  }
  // Also runs jobs posted during the last step, and runs them once when nothing was active at the
  // start.
  runPending();
}

CommPause::~CommPause() { flags_.paused_.store(wasPaused_); }

}  // namespace Velmara
