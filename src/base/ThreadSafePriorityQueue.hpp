#pragma once
// A bounded first-in-first-out queue of jobs passed between threads.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"

namespace Velmara {

// A job: runs once on the thread that empties the queue.
using CommCommand = std::function<void()>;

// Raised by Front(): "Impossible to lock the queue" or "Empty queue".
class BadSPQ : public std::range_error {
 public:
  using std::range_error::range_error;
};

// Despite its name, strictly first in, first out. Holders keep the lock only for
// constant-time work, so Push() may wait for it briefly: a job carrying readings or a
// user's settings must not be lost to a moment of contention. The other operations never
// wait. Any thread may call any operation.
class ThreadSafePriorityQueue {
 public:
  explicit ThreadSafePriorityQueue(std::size_t maxSize) : maxSize_(maxSize) {}
  ThreadSafePriorityQueue(const ThreadSafePriorityQueue&) = delete;
  ThreadSafePriorityQueue& operator=(const ThreadSafePriorityQueue&) = delete;

  // False, with an error-log entry, when the queue is full (or, in theory, when the lock
  // stays taken past the wait).
  bool Push(CommCommand command) {
    // try_lock in a loop rather than a timed lock: ThreadSanitizer does not see the
    // timed lock's clock variant and would report every contended push.
    std::unique_lock lock(mutex_, std::try_to_lock);
    for (const auto until = std::chrono::steady_clock::now() + kPushWait;
         !lock.owns_lock() && std::chrono::steady_clock::now() < until;) {
      std::this_thread::yield();
      lock.try_lock();
    }
    if (!lock.owns_lock()) {
      ErrorLog() << TimeStampText() << " Job dropped: the queue stayed locked\n";
      return false;
    }
    if (jobs_.size() >= maxSize_) {
      ErrorLog() << TimeStampText() << " Job dropped: the queue holds " << maxSize_
                 << " jobs already\n";
      return false;
    }
    jobs_.push_back(std::move(command));
    return true;
  }

  void Pop() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (lock.owns_lock() && !jobs_.empty()) jobs_.pop_front();
  }

  CommCommand Front() const {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) throw BadSPQ("Impossible to lock the queue");
    if (jobs_.empty()) throw BadSPQ("Empty queue");
    return jobs_.front();
  }

  bool Empty() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty();
  }

  std::size_t Size() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
  }

  // Runs the oldest job outside the lock, so the job may push new ones. False when the
  // queue is empty or its lock is taken at this moment.
  bool TryPopAndRun() {
    CommCommand job;
    {
      std::unique_lock lock(mutex_, std::try_to_lock);
      if (!lock.owns_lock() || jobs_.empty()) return false;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (job) job();
    return true;
  }

 private:
  static constexpr std::chrono::milliseconds kPushWait{500};

  const std::size_t maxSize_;
  mutable std::recursive_timed_mutex mutex_;  // protects jobs_
  std::deque<CommCommand> jobs_;
};

// Runs jobs until none is left; true when at least one ran.
inline bool RunAllPending(ThreadSafePriorityQueue& queue) {
  bool any = false;
  while (queue.TryPopAndRun()) any = true;
  return any;
}

}  // namespace Velmara
