#pragma once
// Bytes the serial ports of this process moved since the start, for monitoring.
// Threads: counted by whichever thread reads or writes a port, read by any; relaxed atomics,
// as nothing is ordered by them.

#include <atomic>
#include <cstdint>

namespace Velmara::SerComm {

struct LineCounters {
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> read_{0};
};

LineCounters& TheLineCounters();

}  // namespace Velmara::SerComm
