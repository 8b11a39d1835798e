#pragma once
// The run-time state of one instrument: link state and next due times.

#include <atomic>
#include <memory>

#include "network/InstrLink.hpp"

namespace Velmara {

struct AlarmRec;

// Threads: the GUI thread owns the node; the communication thread advances the next due
// times when it takes a task, hence atomics for them. The link fields are written by the
// GUI thread only (the communication thread works on a copy and posts it back).
struct NodeSt {
  InstrLink link_ = LS_to_check;
  const AlarmRec* alarm_ = nullptr;  // the instrument alarm last reported active, or none
  int alarmCode_ = 0;                // its code as the instrument gave it (0 for none)
  bool linkAlarmRaised_ = false;
  long linkDeadline_ = 0;
  std::atomic<long> xn_{0};  // reception of readings
  std::atomic<long> yn_{0};  // reception of settings
  std::atomic<long> gn_{0};  // registration of readings
  std::atomic<long> hn_{0};  // registration of settings
  std::atomic<long> pn_{0};  // plot print
  std::atomic<long> vn_{0};  // plot update

  NodeSt() = default;
  NodeSt(const NodeSt& o) { *this = o; }
  NodeSt& operator=(const NodeSt& o) {
    if (this == &o) return *this;
    link_ = o.link_;
    alarm_ = o.alarm_;
    alarmCode_ = o.alarmCode_;
    linkAlarmRaised_ = o.linkAlarmRaised_;
    linkDeadline_ = o.linkDeadline_;
    xn_.store(o.xn_.load());
    yn_.store(o.yn_.load());
    gn_.store(o.gn_.load());
    hn_.store(o.hn_.load());
    pn_.store(o.pn_.load());
    vn_.store(o.vn_.load());
    return *this;
  }
};

}  // namespace Velmara
