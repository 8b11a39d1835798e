#pragma once
// The intervals and times an option may hold. A larger interval or a time past 2100 is a
// typing slip (or a damaged document), and near the largest long the scheduler's due-time
// arithmetic would overflow. Loading documents is to use the same bounds.

namespace Velmara {

inline constexpr long kMaxIntervalSeconds = 3650L * 86400;    // ten years
inline constexpr long long kMaxTimeSeconds = 4102444800LL;    // 2100-01-01 00:00:00 UTC

inline bool IntervalInRange(long long seconds) {
  return seconds >= 0 && seconds <= kMaxIntervalSeconds;
}
inline bool TimeInRange(long long seconds) { return seconds >= 0 && seconds <= kMaxTimeSeconds; }

}  // namespace Velmara
