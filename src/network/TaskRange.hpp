#pragma once
// The ranges a document's intervals and due times must lie in. Loads refuse values outside
// them and the edit dialogs offer no others: beyond them the schedule's arithmetic could
// overflow, and no real setting comes near.

#include "network/InstrNetOpt.hpp"

namespace Velmara {

// Task intervals, the lost-link delay, the network alarm delay and the broadcast periods,
// in seconds: 0 (never due) to 366 days.
inline constexpr long kMinIntervalSeconds = 0;
inline constexpr long kMaxIntervalSeconds = 366L * 24 * 3600;
// Next due times, in seconds since 1970: up to 9999-12-31 23:59:59 UTC.
inline constexpr long kMinDueTime = 0;
inline constexpr long kMaxDueTime = 253402300799L;

// Throws std::out_of_range naming the instrument, the field and the range when any
// interval or due time of the network lies outside.
void CheckStoredRanges(const InstrNetOpt& net);
// The same for one instrument's intervals and next due times.
void CheckNodeRanges(int address, const Node& node);

}  // namespace Velmara
