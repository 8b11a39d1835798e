#pragma once
// How the communication of this process keeps up, for monitoring: the watchdog's new
// executors and the scheduler's lateness against the due times it waited for.
// Threads: written by the watchdog and the communication thread, read by any; relaxed
// atomics, as nothing is ordered by them.

#include <atomic>
#include <cstdint>

namespace Velmara {

struct CommCounters {
  std::atomic<std::uint64_t> executorRestarts_{0};  // executors started after the first
  std::atomic<long> lastLateness_{0};               // seconds, of the last task served on a waited due time
  std::atomic<std::uint64_t> lateTasks_{0};         // tasks served more than an interval late
};

CommCounters& TheCommCounters();

}  // namespace Velmara
