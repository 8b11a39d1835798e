#include "document/CommPause.hpp"

#include <thread>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"

namespace Velmara {

CommPause::CommPause(CommFlags& flags, const std::function<bool()>& active,
                     const std::function<void()>& runPending, PauseTimes times)
    : flags_(flags), wasPaused_(flags.paused_.exchange(true)) {
  const auto deadline = std::chrono::steady_clock::now() + times.limit_;
  while (active()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      idle_ = false;
      // The change goes ahead; a later look at the logs explains odd results.
      ErrorLog() << TimeStampText() << " Pause: the communication is still busy after "
                 << static_cast<long long>(times.limit_.count() / 1000) << " s; going ahead\n";
      break;
    }
    std::this_thread::sleep_for(times.step_);
    runPending();
  }
  runPending();
}

CommPause::~CommPause() { flags_.paused_.store(wasPaused_); }

}  // namespace Velmara
