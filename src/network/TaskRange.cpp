/*
 * Checks a network's stored intervals and next due times against the ranges in TaskRange.hpp and
 * throws std::out_of_range at the first value outside them. CheckStoredRanges checks the broadcast
 * periods and the network alarm delay, then passes each instrument of the map to CheckNodeRanges.
 * CheckNodeRanges checks the instrument's lost-link delay, its task intervals and its current due
 * times.
 */
#include "network/TaskRange.hpp"

#include <stdexcept>
#include <string>

namespace Velmara {

namespace {

// Both ends of the range are inclusive. The message is `where`, then the field, then the value and
// the range, e.g. "instrument 5: xs_ -1 outside 0..31622400".
void Check(long v, long min, long max, const std::string& where, const char* field) {
  if (v >= min && v <= max) return;
  throw std::out_of_range(where + field + " " + std::to_string(v) + " outside " + std::to_string(min) + ".." +
                          std::to_string(max));
}

void Interval(long v, const std::string& where, const char* field) {
  Check(v, kMinIntervalSeconds, kMaxIntervalSeconds, where, field);
}

void DueTime(long v, const std::string& where, const char* field) {
  Check(v, kMinDueTime, kMaxDueTime, where, field);
}

}  // namespace

void CheckStoredRanges(const InstrNetOpt& net) {
  const NetOptions o = net.Options();
  for (std::size_t i = 0; i < o.periodicBroadcastInt_.size(); ++i)
    Interval(o.periodicBroadcastInt_[i], "network: ", ("periodicBroadcastInt_[" + std::to_string(i) + "]").c_str());
  Interval(o.intNetAlarm_, "network: ", "intNetAlarm_");
  for (const auto& [address, node] : net.Map()) CheckNodeRanges(address, node);
}

void CheckNodeRanges(int address, const Node& node) {
  const std::string where = "instrument " + std::to_string(address) + ": ";
  const NodeOpt& n = node.Opt();
  Interval(n.lostLinkDelay_, where, "lostLinkDelay_");
  Interval(n.xs_, where, "xs_");
  Interval(n.ys_, where, "ys_");
  Interval(n.gs_, where, "gs_");
  Interval(n.hs_, where, "hs_");
  Interval(n.ps_, where, "ps_");
  Interval(n.vs_, where, "vs_");
  const NodeSt& s = node.St();
  DueTime(s.xn_.load(), where, "xn_");
  DueTime(s.yn_.load(), where, "yn_");
  DueTime(s.gn_.load(), where, "gn_");
  DueTime(s.hn_.load(), where, "hn_");
  DueTime(s.pn_.load(), where, "pn_");
  DueTime(s.vn_.load(), where, "vn_");
}

}  // namespace Velmara
