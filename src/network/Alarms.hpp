#pragma once
// The network's work on every tick of the document (GUI thread): instrument alarms, the
// blackout alarm, lost-link alarms, then the periodic plot print.

#include <ctime>

#include "network/CommContext.hpp"
#include "network/Node.hpp"

namespace Velmara {

// The value of the first alarm parameter of the node's model whose latest value, taken as
// a number, is not zero; 0 when there is none.
int AlarmCodeOf(const Node& node);

// GUI thread, once per tick. Alarms go through the network's alarm hook (the alarm script
// when none is set); the plot print through its print hook, then signal 11. Also publishes
// what the watchdog needs to know about the links.
void NetworkTick(const CommContext& ctx, std::time_t now);

// GUI thread: called on every tick by each open periodic plot of the node. When its plot
// update is due, advances it, marks the document modified and emits signal 12 with
// address 0; returns whether it was due.
bool PlotUpdateStep(const CommContext& ctx, int address, std::time_t now);

}  // namespace Velmara
