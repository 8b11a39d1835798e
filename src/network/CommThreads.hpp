#pragma once
// The communication executor of a document and the watchdog that keeps it alive.
//
// Threads: the watchdog runs on a thread of the document and starts the executors on
// threads of its own. A hung executor is never killed: its lease is abandoned (it can post
// nothing more), its own port revoked (its IO in progress is cancelled, and it never opens,
// uses or closes a device again) and its thread left to end. Each executor opens the line
// through a port object of its own, so a late one cannot reach its successor's device.
// Every executor shares ownership of the context, so an abandoned one that wakes up after
// the document closed still finds the network it was walking; until it ends,
// CommFlags::leftRunning_ keeps the line busy for the document's pause. Shared flags are
// atomics (CommFlags, InstrNetOpt).

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/CommContext.hpp"
#include "network/ExecutorLease.hpp"
#include "network/HeldForTimer.hpp"
#include "network/InstrNetOpt.hpp"
#include "network/Scheduler.hpp"
#include "serial/CommSetSimple.hpp"
#include "serial/SerialLogSink.hpp"

namespace Velmara {

class ExecutorHandle;

// The waits and time-outs of the two threads; tests shorten them.
struct CommTiming {
  std::chrono::milliseconds pass{1000};        // the watchdog's pass, the executor's idle sleep
  std::chrono::milliseconds firstSleep{1000};  // before the executor's first cycle
  long hangSeconds = 60;                       // no heartbeat while an executor exists
  long stuckSeconds = 60;                      // blackout timer fired while an executor exists
  long stopSeconds = 60;                       // stop ignored by the executor
  std::chrono::milliseconds resuscitateRest{30000};  // after the recovery script
  std::chrono::milliseconds cancelGrace{5000};       // for a cancelled executor to end
  std::chrono::milliseconds broadcastPause{3000};    // after each pressure broadcast request
};

// What the threads use besides the document's context.
struct CommSetup {
  CommTiming timing;
  std::function<std::time_t()> clock;  // empty: the wall clock
  // Empty members: the serial operations on the executor's own port.
  CommOps ops;
  // Tests: what an executor runs, given its operations; empty: them as they are.
  std::function<CommOps(CommOps)> wrapOps;
  // Names the device every executor's own port opens; null: TheCommSet().
  const SerComm::CommSetSimple* port = nullptr;
  // Starts folder/script; empty: RunOuterFile.
  std::function<bool(const std::filesystem::path& folder, const std::string& script)> runScript;
};

// The serial log sink of the network: while troubleshooting is on, each line is posted as
// a job that hands it to ctx.serialText_. Any thread.
SerComm::SerialLogSink NetworkSerialSink(const CommContext& ctx);

// The executor body: one user command per cycle, the broadcasts, then one scheduling step,
// all on lease.Port() unless setup.ops says otherwise; returns once stop or restart is set
// or the lease is abandoned. Never throws.
void SerialThread(const CommContext& ctx, ExecutorLease& lease);
void SerialThread(const CommContext& ctx, ExecutorLease& lease, const CommSetup& setup);

// Starts an executor on a thread of its own, with a fresh lease and port; the watchdog's
// starter.
std::unique_ptr<ExecutorHandle> StartExecutor(std::shared_ptr<const CommContext> ctx,
                                              std::shared_ptr<const CommSetup> setup);

// The watchdog body: starts executors, each sharing `ctx`, and returns once
// ctx->flags_->stop_ is set and no executor is left (or the stop timer gave up on it).
void CommWatchdog(std::shared_ptr<const CommContext> ctx);
void CommWatchdog(std::shared_ptr<const CommContext> ctx, const CommSetup& setup);

// The poster of user commands into the executor's queue; install it with
// InstrNetOpt::SetCommandPoster before the threads start.
InstrNetOpt::CommandPoster CommandQueuePoster(InstrNetOpt& net);
// For the document's pause: a cycle in progress, user commands still queued, or an
// abandoned executor whose thread has not ended.
bool CommActive(const CommContext& ctx);

// An executor as the watchdog sees it.
class ExecutorHandle {
 public:
  virtual ~ExecutorHandle() = default;
  virtual bool Ended() const = 0;
  // Abandons it (revoking its port, which cancels its IO) and waits up to grace; true when
  // it has ended.
  virtual bool Stop(std::chrono::milliseconds grace) = 0;
};

// The watchdog's decisions, one pass at a time; CommWatchdog adds the thread and the sleeps.
class Watchdog {
 public:
  using Starter = std::function<std::unique_ptr<ExecutorHandle>()>;

  Watchdog(const CommContext& ctx, CommSetup setup, Starter start);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Starts the first executor.
  void Start();
  // One pass (without its sleep); false when the watchdog ends.
  bool Pass();
  bool HasExecutor() const { return exec_ != nullptr; }
  // Waits for executors given up earlier that have not ended yet, up to the grace each.
  void Finish();

 private:
  void Kill();
  void Retire(std::unique_ptr<ExecutorHandle> exec);
  void Rest(std::chrono::milliseconds time) const;

  const CommContext& ctx_;
  CommSetup setup_;
  Starter start_;
  std::unique_ptr<ExecutorHandle> exec_;
  std::vector<std::unique_ptr<ExecutorHandle>> leftBehind_;  // stopped but not ended yet
  HeldForTimer hang_;
  HeldForTimer blackout_;
  HeldForTimer stuck_;
  HeldForTimer stop_;
};

}  // namespace Velmara
