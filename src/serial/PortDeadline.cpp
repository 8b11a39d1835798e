/*
 * Turns PortTimeouts into deadlines for one read or write. The total deadline is fixed at the
 * start from the byte count; reads also get an interval deadline that moves with each arriving
 * byte. WaitMs takes the earlier of the two, for poll().
 */
#include "serial/PortDeadline.hpp"

#include <algorithm>

namespace Velmara::SerComm {

namespace {
std::optional<PortClock::time_point> TotalEnd(int multiplierMs, int constantMs, std::size_t count,
                                              PortClock::time_point start) {
  // Negative fields count as zero; with both at zero there is no total deadline.
  if (multiplierMs <= 0 && constantMs <= 0) return std::nullopt;
  // Example: 20 ms per byte, a constant of 1000 ms and 11 bytes give a deadline 1220 ms after the
  // start.
  const auto ms = static_cast<long long>(std::max(multiplierMs, 0)) * static_cast<long long>(count) +
                  std::max(constantMs, 0);
  return start + std::chrono::milliseconds(ms);
}
}  // namespace

PortDeadline PortDeadline::ForRead(const PortTimeouts& t, std::size_t count,
                                   PortClock::time_point start) {
  PortDeadline d;
  d.total_ = TotalEnd(t.readTotalMultiplierMs, t.readTotalConstantMs, count, start);
  d.interval_ = std::chrono::milliseconds(std::max(t.readIntervalMs, 0));
  return d;
}

PortDeadline PortDeadline::ForWrite(const PortTimeouts& t, std::size_t count,
                                    PortClock::time_point start) {
  PortDeadline d;
  d.total_ = TotalEnd(t.writeTotalMultiplierMs, t.writeTotalConstantMs, count, start);
  // Writes have a total deadline only; interval_ stays 0.
  return d;
}

int PortDeadline::WaitMs(PortClock::time_point now) const {
  std::optional<PortClock::time_point> end = total_;
  // The interval limit applies only once a first byte has arrived.
  if (lastByte_ && interval_.count() > 0) {
    const auto intervalEnd = *lastByte_ + interval_;
    end = end ? std::min(*end, intervalEnd) : intervalEnd;
  }
  if (!end) return -1;
  if (*end <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*end - now).count();
  // The wait is capped at one day so that it fits the int that poll() takes.
  return static_cast<int>(std::min<long long>(left, 24LL * 3600 * 1000));
}

void PortDeadline::ByteArrived(PortClock::time_point now) { lastByte_ = now; }

}  // namespace Velmara::SerComm
