#pragma once
// Time-out arithmetic of the serial port: when a read or a write must give up.

#include <chrono>
#include <cstddef>
#include <optional>

namespace Velmara::SerComm {

using PortClock = std::chrono::steady_clock;

// The port's time-outs in milliseconds; a zero field is not used.
// A read of N bytes gives up readTotalConstantMs + readTotalMultiplierMs * N after it
// starts, or readIntervalMs after the latest byte once one has arrived.
// A write of N bytes gives up writeTotalConstantMs + writeTotalMultiplierMs * N after it starts.
struct PortTimeouts {
  int readIntervalMs = 1000;
  int readTotalMultiplierMs = 20;
  int readTotalConstantMs = 1000;
  int writeTotalMultiplierMs = 20;
  int writeTotalConstantMs = 1000;
};

// Tracks one read or write; WaitMs() tells poll() how long it may still wait.
class PortDeadline {
 public:
  static PortDeadline ForRead(const PortTimeouts& t, std::size_t count, PortClock::time_point start);
  static PortDeadline ForWrite(const PortTimeouts& t, std::size_t count, PortClock::time_point start);

  // Milliseconds left before giving up, rounded up; 0 once the deadline has passed.
  // -1 means no limit at all (every time-out is zero).
  int WaitMs(PortClock::time_point now) const;
  // A byte arrived: the interval time-out restarts from now.
  void ByteArrived(PortClock::time_point now);

 private:
  std::optional<PortClock::time_point> total_;
  std::chrono::milliseconds interval_{0};
  std::optional<PortClock::time_point> lastByte_;
};

}  // namespace Velmara::SerComm
