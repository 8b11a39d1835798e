#pragma once
// One of the network's three pressure-broadcast slots.

#include <array>
#include <ctime>

namespace Velmara::SerComm {

// Which instrument to ask for a pressure broadcast, and how often.
struct PressureSlot {
  bool enabled = false;
  int periodSeconds = 0;
  int address = 0;
};

using PressureSlots = std::array<PressureSlot, 3>;
// Next-due time of each slot, seconds since 1970; 0 makes a slot due at once.
using PressureDueTimes = std::array<std::time_t, 3>;

}  // namespace Velmara::SerComm
