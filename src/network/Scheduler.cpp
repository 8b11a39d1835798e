/*
 * Decides, on the communication thread, which node's readings or settings are to be received or
 * registered now, performs that exchange, and hands the outcome to the GUI thread as a posted job.
 * Step walks the node map in address order from a cursor kept between calls, and it runs one
 * node's tasks per call. RunTask tests due times, moves the node's atomic next times along their
 * interval grid, and records every time it stores in waitedFor_. PerformReception does the
 * exchange and the decoding. ApplyTaskResult, run later on the GUI thread, updates the link state,
 * values and master log, then emits the signal. Broadcasts requests the network's pressure
 * broadcasts and stores their next times.
 */
#include "network/Scheduler.hpp"

#include <algorithm>
#include <limits>
#include <exception>
#include <memory>
#include <utility>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/ParamLists.hpp"
#include "network/CommCounters.hpp"
#include "network/InstrLink.hpp"
#include "serial/Operations.hpp"

namespace Velmara {

// Every operation captures port by reference, so the port must outlive the returned CommOps and
// every copy of it, including the one that result jobs share.
CommOps PortOps(SerComm::CommSetWithHandle& port, std::chrono::milliseconds broadcastPause) {
  CommOps ops;
  // The serial layer reports the received bytes through a callback, and this one copies them into
  // the caller's image.
  ops.receiveReadings = [&port](int address, std::size_t size, VUC& image, const SerComm::SerialLogSink& sink) {
    return SerComm::ReceiveReadings(address, size, [&image](const VUC& got) { image = got; }, sink, port);
  };
  ops.receiveSettings = [&port](int address, std::size_t size, VUC& image, const SerComm::SerialLogSink& sink) {
    return SerComm::ReceiveSettings(address, size, [&image](const VUC& got) { image = got; }, sink, port);
  };
  ops.sendSettings = [&port](int address, const VUC& image, const SerComm::SerialLogSink& sink) {
    return SerComm::SendSettings(address, image, sink, port);
  };
  ops.broadcasts = [&port, broadcastPause](const SerComm::PressureSlots& slots, SerComm::PressureDueTimes& due,
                                           const SerComm::SerialLogSink& sink) {
    SerComm::RequestPressureBroadcasts(slots, due, sink, port, broadcastPause);
  };
  return ops;
}

// The test is strictly earlier, so a task whose next time equals now waits one more second: with
// next 200, now 200 is not due but now 201 is.
bool DueNow(bool act, bool enabled, long interval, long next, std::time_t now) {
  return act && enabled && interval > 0 && next < now;
}

// Example: next 100, interval 30, now 200 gives a = 10, b = 20 and offset -10 + 30 = 20, so the
// result is 220, the first of 100, 130, ... not below 200. A next time ahead comes back too: next
// 250 also gives offset 20 and so 220. An interval of 0 or less leaves next as it is.
long Advance(long next, long interval, std::time_t now) {
  if (interval <= 0) return next;
  // The grid point in [now, now + interval) is now plus (next - now) modulo interval,
  // taken from the remainders of each so that no difference can overflow.
  long a = next % interval;
  if (a < 0) a += interval;
  long b = static_cast<long>(now % interval);
  if (b < 0) b += interval;
  long offset = a - b;
  if (offset < 0) offset += interval;
  // Past the largest time the task is simply never due again.
  if (now > 0 && offset > std::numeric_limits<long>::max() - now) return std::numeric_limits<long>::max();
  return static_cast<long>(now) + offset;
}

// Example: with interval 30 and now 200, next 300 is 100 s ahead and so is far, while next 220 is
// 20 s ahead and is not. A difference that overflows long counts as far ahead, and a next time not
// after now is never far.
bool FarAhead(long next, long interval, std::time_t now) {
  if (interval <= 0 || next <= now) return false;
  long ahead = 0;
  if (__builtin_sub_overflow(next, static_cast<long>(now), &ahead)) return true;
  return ahead >= interval;
}

// The return after each switch covers values outside the four enumerators.
DocSignal SuccessSignal(CommTask task) {
  switch (task) {
    case CommTask::ReadingsRx: return DocSignal::RxOk;
    case CommTask::SettingsRx: return DocSignal::RyOk;
    case CommTask::ReadingsReg: return DocSignal::RgOk;
    case CommTask::SettingsReg: return DocSignal::RhOk;
  }
  return DocSignal::RxOk;
}

DocSignal FailureSignal(CommTask task) {
  switch (task) {
    case CommTask::ReadingsRx: return DocSignal::RxKo;
    case CommTask::SettingsRx: return DocSignal::RyKo;
    case CommTask::ReadingsReg: return DocSignal::RgKo;
    case CommTask::SettingsReg: return DocSignal::RhKo;
  }
  return DocSignal::RxKo;
}

namespace {

bool IsReadings(CommTask task) { return task == CommTask::ReadingsRx || task == CommTask::ReadingsReg; }
bool IsRegistration(CommTask task) { return task == CommTask::ReadingsReg || task == CommTask::SettingsReg; }

// What one task reads of the options and which next time it owns.
struct TaskView {
  bool enabled;
  long interval;
  bool atStartUp;
  std::atomic<long>& next;
};

TaskView ViewOf(const NodeOpt& o, NodeSt& st, CommTask task) {
  switch (task) {
    case CommTask::ReadingsRx: return {o.xr_, o.xs_, o.xt_, st.xn_};
    case CommTask::SettingsRx: return {o.yr_, o.ys_, o.yt_, st.yn_};
    case CommTask::ReadingsReg: return {o.gr_, o.gs_, o.gt_, st.gn_};
    case CommTask::SettingsReg: return {o.hr_, o.hs_, o.ht_, st.hn_};
  }
  return {o.xr_, o.xs_, o.xt_, st.xn_};
}

}  // namespace

void Scheduler::Realign(int address, CommTask task, std::atomic<long>& next, long interval, std::time_t now) {
  const long n = next.load();
  if (interval > 0 && (n < now || FarAhead(n, interval, now))) Store(address, task, next, Advance(n, interval, now));
}

// Every store goes through here, so WarnIfBehind can tell a time this scheduler set from one
// loaded from a document or edited by the user.
void Scheduler::Store(int address, CommTask task, std::atomic<long>& next, long value) {
  next.store(value);
  waitedFor_[{address, static_cast<int>(task)}] = value;
}

// shared_ copies the operations once, so the result jobs posted to the GUI thread keep their own
// operations alive through the shared pointer, apart from this scheduler's lifetime.
Scheduler::Scheduler(CommOps ops, Clock clock, std::function<bool()> givenUp)
    : ops_(std::move(ops)),
      shared_(std::make_shared<const CommOps>(ops_)),
      clock_(std::move(clock)),
      givenUp_(std::move(givenUp)) {
  // Without a given clock, the wall clock in seconds is used.
  if (!clock_) clock_ = [] { return NowSeconds(); };
}

bool Scheduler::Step(InstrNetOpt& net, const Poster& post, const ConnFun& conn, bool firstStep,
                     const std::filesystem::path& folder, const SerComm::SerialLogSink& sink) {
  // A cursor of 0 starts the pass at the first address not below 0. A finished pass leaves the
  // same value, so the walk wraps round.
  if (firstStep) cursor_ = 0;
  MAP& map = net.Map();
  while (cursor_) {
    auto it = map.begin();
    while (it != map.end() && it->first < *cursor_) ++it;
    if (it == map.end()) break;
    auto next = std::next(it);
    // The cursor moves past this node before its tasks run, so the next call starts at the
    // following node even when this one returns true.
    cursor_ = next == map.end() ? std::nullopt : std::optional<int>(next->first);
    const int address = it->first;
    Node& node = it->second;
    // For each kind, the registration comes first, and the plain reception is tried only when the
    // registration did not run, because a registration receives the same values. At most one
    // settings task and one readings task run per node per step.
    bool ran = RunTask(net, address, node, CommTask::SettingsReg, post, conn, folder, sink);
    if (!ran) ran = RunTask(net, address, node, CommTask::SettingsRx, post, conn, folder, sink);
    bool ranReadings = RunTask(net, address, node, CommTask::ReadingsReg, post, conn, folder, sink);
    if (!ranReadings) ranReadings = RunTask(net, address, node, CommTask::ReadingsRx, post, conn, folder, sink);
    // Returns true as soon as one node had a task tried, whether it succeeded or not; the rest of
    // the map waits for the next step.
    if (ran || ranReadings) return true;
  }
  cursor_ = 0;
  return false;
}

bool Scheduler::RunTask(InstrNetOpt& net, int address, Node& node, CommTask task, const Poster& post,
                        const ConnFun& conn, const std::filesystem::path& folder, const SerComm::SerialLogSink& sink) {
  // Once the scheduler has been given up, nothing is received and no next time moves.
  if (givenUp_ && givenUp_()) return false;
  const NodeOpt& o = node.Opt();
  NodeSt& st = node.St();
  TaskView view = ViewOf(o, st, task);
  const bool readings = IsReadings(task);
  const std::time_t now = clock_();
  // A time left far ahead by a longer interval or a later clock would hold the task back
  // for as long: it rejoins its grid at the nearest point from now.
  if (o.act_ && view.enabled && FarAhead(view.next.load(), view.interval, now))
    Store(address, task, view.next, Advance(view.next.load(), view.interval, now));
  // When the task is due, its next time is advanced before the exchange, so a failing exchange is
  // not repeated before the next grid point.
  if (DueNow(o.act_, view.enabled, view.interval, view.next.load(), now)) {
    WarnIfBehind(address, task, view.next.load(), view.interval, now);
    Store(address, task, view.next, Advance(view.next.load(), view.interval, now));
    // A registration has just fetched the same values as the matching reception. If that reception
    // is overdue, it is therefore moved onto the grid rather than run again on the next pass; a
    // time already within the coming interval is left alone.
    if (task == CommTask::ReadingsReg) Realign(address, CommTask::ReadingsRx, st.xn_, o.xs_, now);
    if (task == CommTask::SettingsReg) Realign(address, CommTask::SettingsRx, st.yn_, o.ys_, now);
  } else {
    // When the task is not due, it goes on only as an active, enabled start-up task whose values
    // are not yet valid.
    const bool valid = readings ? node.ReadingsValid() : node.SettingsValid();
    // A start-up task advances nothing: it is tried on every pass until it succeeds.
    if (!(o.act_ && view.enabled && view.atStartUp && !valid)) return false;
  }

  // The exchange runs here on the communication thread, and only its result crosses to the GUI
  // thread.
  TaskResult result = PerformReception(ops_, node, address, task, clock_, sink);
  result.folder = folder;
  // The job captures the net by pointer and the operations through shared_. When post returns
  // false the result is dropped, yet the task still counts as run and its next time stays
  // advanced.
  if (post)
    post([netp = &net, result = std::move(result), ops = shared_, conn] { ApplyTaskResult(*netp, result, *ops, conn); });
  return true;
}

TaskResult PerformReception(const CommOps& ops, const Node& node, int address, CommTask task,
                            const std::function<std::time_t()>& clock, const SerComm::SerialLogSink& sink) {
  // The readings or settings list of the node's model fixes the image size, and the same list
  // decodes the image.
  const ParList list = IsReadings(task) ? ReadingParams(node.Params()) : SettingParams(node.Params());
  TaskResult result;
  result.address = address;
  result.task = task;
  const CommOps::Receive& receive = IsReadings(task) ? ops.receiveReadings : ops.receiveSettings;
  // An empty receive operation counts as a failed reception.
  result.ok = receive && receive(address, ImageSize(list), result.image, sink);
  // The time is taken after the exchange, so the link state moves as of the exchange's end.
  result.when = clock ? clock() : NowSeconds();
  if (result.ok) {
    try {
      // A decoding error turns the result into a failure and is written to the error log, so the
      // exception does not reach the communication thread.
      FromVUC(list, result.values, result.image);
    } catch (const std::exception& e) {
      ErrorLog() << TimeStampText() << " Instrument nr. " << address << " sent an image that does not decode: "
                 << e.what() << "\n";
      result.ok = false;
    }
  }
  return result;
}

void Scheduler::WarnIfBehind(int address, CommTask task, long next, long interval, std::time_t now) {
  // Only against a due time this scheduler set and then waited for: the times of an opened
  // document may be long past, a new node's is 0, an edited one's was set by the user; none
  // of these is a sign of an overloaded line.
  const auto waited = waitedFor_.find({address, static_cast<int>(task)});
  if (waited == waitedFor_.end() || waited->second != next) return;
  // Example: next 100, interval 30, now 140 gives late = 40, which is above 30. The late counter
  // then grows, and a warning is logged if none came in the last 60 s. A negative lateness is
  // stored as 0.
  const long late = static_cast<long>(now) - next;
  CommCounters& counters = TheCommCounters();
  counters.lastLateness_.store(std::max(0L, late), std::memory_order_relaxed);
  if (late <= interval) return;
  counters.lateTasks_.fetch_add(1, std::memory_order_relaxed);
  // A lastBehindWarning_ of 0 means no warning has been logged yet.
  if (lastBehindWarning_ != 0 && now - lastBehindWarning_ < kBehindWarningEvery) return;
  lastBehindWarning_ = now;
  ActivityLog() << "\n" << TimeStampTextA(now) << " Scheduler behind: instrument nr. " << address << " served "
                << late << " s after its due time, more than its interval of " << interval
                << " s; the line cannot keep up with the intervals of the document";
}

void Scheduler::Broadcasts(InstrNetOpt& net, const SerComm::SerialLogSink& sink) {
  if (!ops_.broadcasts) return;
  const NetOptions o = net.Options();
  SerComm::PressureSlots slots;
  // Each slot takes its enable flag, interval and address from a copy of the network options.
  for (std::size_t i = 0; i < slots.size(); ++i)
    slots[i] = {o.periodicBroadcastEn_[i], o.periodicBroadcastInt_[i], o.periodicBroadcastAddr_[i]};
  const auto next = net.BroadcastNext();
  SerComm::PressureDueTimes due{};
  for (std::size_t i = 0; i < due.size(); ++i) due[i] = static_cast<std::time_t>(next[i]);
  // The serial layer updates due in place for the requests it made.
  ops_.broadcasts(slots, due, sink);
  // Requests a replaced executor could not make are its successor's to make.
  if (givenUp_ && givenUp_()) return;
  // The first three due times are stored back as the network's next broadcast times.
  net.SetBroadcastNext({due[0], due[1], due[2]});
}

void ApplyTaskResult(InstrNetOpt& net, const TaskResult& result, const CommOps& ops, const ConnFun& conn) {
  // The node may have been removed since the task ran, and its result is then dropped.
  if (!net.Map().IsPresent(result.address)) return;
  Node& node = net.Map().GetPresent(result.address);
  NodeSt& st = node.St();
  // NextLinkState works on a local copy of the deadline, which is then stored back. The link state
  // moves on a failure as well as on a success.
  long deadline = st.linkDeadline_;
  st.link_ = NextLinkState(st.link_, result.ok, result.when, node.Opt().lostLinkDelay_, deadline);
  st.linkDeadline_ = deadline;
  if (result.ok) {
    if (IsReadings(result.task))
      node.LatestReadings(result.values);
    else
      node.LatestSettings(result.values);
    // Only a successful registration writes a master log line, using the parameter list that
    // matches the task's kind.
    if (IsRegistration(result.task) && ops.appendMasterLog) {
      const bool readings = IsReadings(result.task);
      ops.appendMasterLog(result.address, readings ? ReadingParams(node.Params()) : SettingParams(node.Params()),
                          result.values, result.folder, readings ? MasterLogKind::Readings : MasterLogKind::Settings);
    }
  }
  // When a connection is set, the signal is emitted for success and failure alike.
  if (conn.emit_) conn.emit_(result.address, result.ok ? SuccessSignal(result.task) : FailureSignal(result.task));
}

}  // namespace Velmara
