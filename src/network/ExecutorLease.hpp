#pragma once
// The generation check between one communication executor and the watchdog.

#include <atomic>
#include <functional>
#include <mutex>

#include "network/ConnFun.hpp"

namespace Velmara {

// Once Abandon() has returned, the executor that holds this lease posts nothing more: a
// late result of a replaced executor never reaches the nodes.
// Threads: the executor posts, the watchdog abandons; the mutex makes the two exclusive.
class ExecutorLease {
 public:
  // False (the job dropped) once abandoned, or when the queue refused it.
  bool Post(const ConnFun& conn, std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (abandoned_.load() || !conn.post_) return false;
    conn.post_(std::move(job));
    return true;
  }
  void Abandon() {
    std::lock_guard lock(mutex_);
    abandoned_.store(true);
  }
  bool Abandoned() const { return abandoned_.load(); }

 private:
  std::mutex mutex_;  // held while posting and while abandoning
  std::atomic<bool> abandoned_{false};
};

}  // namespace Velmara
