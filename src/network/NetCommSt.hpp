#pragma once
// The network's communication run-time state that the threads and the alarm tick share.

#include <atomic>
#include <cstddef>
#include <ctime>
#include <functional>

#include "network/Scripts.hpp"
#include "base/ThreadSafePriorityQueue.hpp"

namespace Velmara {

// Never stored. Threads are named per member.
struct NetCommSt {
  static constexpr std::size_t kCommandQueueSize = 10000;

  // User commands for the executor: any thread pushes, the executor runs one per cycle.
  ThreadSafePriorityQueue commands_{kCommandQueueSize};

  // GUI thread only: the blackout alarm and its debounce (0: not running, else the time
  // at which the blackout will have lasted intNetAlarm_ seconds).
  bool blackoutRaised_ = false;
  std::time_t blackoutTimer_ = 0;

  // Published by the GUI tick for the watchdog, which never walks the map: every active
  // instrument is failing or lost (and there is one), and the blackout time-out.
  std::atomic<bool> allFailing_{false};
  std::atomic<long> intNetAlarm_{300};

  // Hooks the windows fill; set and called on the GUI thread.
  // Prints a node's plot over [from, to].
  std::function<void(int address, std::time_t from, std::time_t to)> printPlot_;
  std::function<void()> markModified_;
  // Reports an alarm; empty runs the alarm script.
  std::function<void(const AlarmCall& call)> sendAlarm_;
};

}  // namespace Velmara
