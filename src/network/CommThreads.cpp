/*
 * Runs the serial communication on two kinds of thread. The executor thread (SerialThread) loops
 * over queued user commands, broadcasts and scheduler steps, clearing its busy flag and setting a
 * heartbeat on each turn. The watchdog thread (CommWatchdog) checks that heartbeat, the blackout
 * summary and the stop flag on each pass. It stops executors that hang, stay stuck in a blackout
 * or outlast a stop, runs the recovery script, and starts a replacement. An executor that does not
 * end is abandoned through its lease and counted in leftRunning_, so CommActive reports the line
 * busy until that thread really ends.
 */
#include "network/CommThreads.hpp"

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "network/CommCounters.hpp"
#include "network/Scripts.hpp"
#include "network/UserCommands.hpp"

namespace Velmara {

namespace {

// Sets how late SleepUnless can notice its condition: up to one slice, 20 ms.
constexpr auto kSlice = std::chrono::milliseconds(20);

// Sleeps up to `time`, in short slices, ending early once `done` holds.
template <class Done>
void SleepUnless(std::chrono::milliseconds time, Done done) {
  // The steady clock keeps wall-clock changes from stretching or cutting the sleep.
  const auto until = std::chrono::steady_clock::now() + time;
  while (!done()) {
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kSlice));
  }
}

void ErrorLine(const char* text) { ErrorLog() << TimeStampText() << text << "\n"; }

std::time_t Now(const CommSetup& setup) { return setup.clock ? setup.clock() : NowSeconds(); }

const SerComm::CommSetSimple& PortOf(const CommSetup& setup) {
  return setup.port != nullptr ? *setup.port : SerComm::TheCommSet();
}

// Missing operations come from the executor's own port.
CommOps OpsOf(const CommSetup& setup, SerComm::CommSetWithHandle& own) {
  // Each missing operation is filled separately, and wrapOps sees the completed set, so it wraps
  // the port's operations too.
  CommOps ops = setup.ops;
  const CommOps port = PortOps(own, setup.timing.broadcastPause);
  if (!ops.receiveReadings) ops.receiveReadings = port.receiveReadings;
  if (!ops.receiveSettings) ops.receiveSettings = port.receiveSettings;
  if (!ops.broadcasts) ops.broadcasts = port.broadcasts;
  if (!ops.sendSettings) ops.sendSettings = port.sendSettings;
  return setup.wrapOps ? setup.wrapOps(std::move(ops)) : ops;
}

std::filesystem::path FolderOf(const CommContext& ctx) { return ctx.folder_ ? ctx.folder_() : "."; }

// Keeps ctx by reference, so the sink must not outlive the context. The troubleshoot flag is
// checked for each text, and the text is shown by a posted job. The post's result is ignored.
SerComm::SerialLogSink SinkPostingThrough(const CommContext& ctx, std::function<bool(std::function<void()>)> post) {
  return [&ctx, post = std::move(post)](SerComm::ActionType, const std::wstring& text) {
    if (ctx.net_ == nullptr || !ctx.net_->Troubleshoot() || !ctx.serialText_) return;
    post([show = ctx.serialText_, text] { show(text); });
  };
}

// The real executor: its thread, its lease (with its own port), and how far its body got.
// The thread shares the context: abandoned, it may still touch the network until its
// blocked call returns, but no node's schedule, no result and no device.
class ThreadExecutor : public ExecutorHandle {
 public:
  ThreadExecutor(std::shared_ptr<const CommContext> ctx, std::shared_ptr<const CommSetup> setup)
      : ctx_(ctx),
        setup_(setup),
        lease_(std::make_shared<ExecutorLease>(PortOf(*setup))),
        phase_(std::make_shared<std::atomic<int>>(kRunning)) {
    // The thread owns its own shared copies of context, setup, lease and phase, so it can run on
    // after this handle is gone.
    thread_ = std::thread([ctx = std::move(ctx), setup = std::move(setup), lease = lease_, phase = phase_] {
      SerialThread(*ctx, *lease, *setup);
      // Only a thread that Stop had moved to abandoned undoes the count Stop added; a thread still
      // marked running finds nothing counted.
      if (phase->exchange(kEnded) == kAbandoned) ctx->flags_->leftRunning_.fetch_sub(1);
    });
  }
  // Joins only a thread that has ended, so destroying the handle never blocks on a hung call.
  ~ThreadExecutor() override {
    if (!thread_.joinable()) return;
    if (Ended())
      thread_.join();
    else
      thread_.detach();  // it owns its context, lease and setup; it posts nothing more
  }

  bool Ended() const override { return phase_->load() == kEnded; }

  // Abandons the lease, counts the thread, then tries running→abandoned. If the thread ended
  // first, or an earlier Stop already moved it, the count is undone, so each running abandoned
  // thread is counted once. Returns whether it ended within the grace period.
  bool Stop(std::chrono::milliseconds grace) override {
    lease_->Abandon();
    // Counted before the phase moves, so the count is never short while the thread runs.
    ctx_->flags_->leftRunning_.fetch_add(1);
    int running = kRunning;
    if (!phase_->compare_exchange_strong(running, kAbandoned)) ctx_->flags_->leftRunning_.fetch_sub(1);
    SleepUnless(grace, [this] { return Ended(); });
    return Ended();
  }

 private:
  static constexpr int kRunning = 0;
  static constexpr int kAbandoned = 1;
  static constexpr int kEnded = 2;

  std::shared_ptr<const CommContext> ctx_;
  std::shared_ptr<const CommSetup> setup_;
  std::shared_ptr<ExecutorLease> lease_;
  std::shared_ptr<std::atomic<int>> phase_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<ExecutorHandle> StartExecutor(std::shared_ptr<const CommContext> ctx,
                                              std::shared_ptr<const CommSetup> setup) {
  return std::make_unique<ThreadExecutor>(std::move(ctx), std::move(setup));
}

// Posts straight through conn_.post_ rather than through a lease, and reports false when there is
// none.
SerComm::SerialLogSink NetworkSerialSink(const CommContext& ctx) {
  return SinkPostingThrough(ctx, [&ctx](std::function<void()> job) {
    if (!ctx.conn_.post_) return false;
    ctx.conn_.post_(std::move(job));
    return true;
  });
}

void SerialThread(const CommContext& ctx, ExecutorLease& lease) { SerialThread(ctx, lease, CommSetup{}); }

void SerialThread(const CommContext& ctx, ExecutorLease& lease, const CommSetup& setup) {
  InstrNetOpt& net = *ctx.net_;
  CommFlags& flags = *ctx.flags_;
  // Any of these ends the first sleep and the idle sleeps early.
  const auto leave = [&] { return lease.Abandoned() || flags.stop_.load() || flags.restart_.load(); };
  SleepUnless(setup.timing.firstSleep, leave);
  bool first = true;
  const CommOps ops = OpsOf(setup, lease.Port());
  Scheduler scheduler(ops, [&setup] { return Now(setup); }, [&lease] { return lease.Abandoned(); });
  const Scheduler::Poster post = [&ctx, &lease](std::function<void()> job) {
    return lease.Post(ctx.conn_, std::move(job));
  };
  const SerComm::SerialLogSink sink = SinkPostingThrough(ctx, post);
  // What the queued user commands run with.
  const CommandEnv env{&net, &ops, &sink, [&setup] { return Now(setup); }, post, ctx.conn_};
  const CommandEnvScope lend(env);
  // Idle means paused, asked to restart, or reception off; queued commands still run while idle.
  const auto idle = [&] { return flags.paused_.load() || flags.restart_.load() || !net.RxEn(); };
  while (!lease.Abandoned()) {
    net.SetCommBusy(false);
    // The watchdog takes this heartbeat on each pass, and a pass without it feeds the hang timer.
    net.SetCommHeartbeat(true);
    if (flags.stop_.load() || flags.restart_.load()) break;
    net.SetCommBusy(true);
    try {
      net.CommSt().commands_.TryPopAndRun();
      if (lease.Abandoned()) break;
      if (!idle()) scheduler.Broadcasts(net, sink);
      if (lease.Abandoned()) break;
      // Rechecked after the broadcasts; while idle, first is reset so the next step after idling
      // starts as a first one.
      if (idle()) {
        first = true;
        net.SetCommBusy(false);
        SleepUnless(setup.timing.pass, leave);
        continue;
      }
      const bool performed = scheduler.Step(net, post, ctx.conn_, first, FolderOf(ctx), sink);
      net.SetCommBusy(false);
      first = false;
      // Sleeps only after a step that did nothing, so pending work runs back to back.
      if (!performed) SleepUnless(setup.timing.pass, leave);
    } catch (const std::exception& e) {
      ErrorLog() << TimeStampText() << " Error in SerialThread(LPVOID pParam) " << e.what() << "\n";
    } catch (...) {
      ErrorLine(" Error in SerialThread(LPVOID pParam)");
    }
  }
  // An abandoned executor leaves the busy flag alone, since a newer executor or the watchdog now
  // owns it.
  if (!lease.Abandoned()) net.SetCommBusy(false);
}

Watchdog::Watchdog(const CommContext& ctx, CommSetup setup, Starter start)
    : ctx_(ctx),
      setup_(std::move(setup)),
      start_(std::move(start)),
      hang_(setup_.timing.hangSeconds),
      blackout_(0),
      stuck_(setup_.timing.stuckSeconds),
      stop_(setup_.timing.stopSeconds) {}

Watchdog::~Watchdog() = default;

// Every timer restarts with the new executor, so its earlier conditions do not carry over.
void Watchdog::Start() {
  exec_ = start_();
  hang_.Reset();
  blackout_.Reset();
  stuck_.Reset();
  stop_.Reset();
}

bool Watchdog::Pass() {
  InstrNetOpt& net = *ctx_.net_;
  CommFlags& flags = *ctx_.flags_;
  const std::time_t now = Now(setup_);
  // Erasing a handle that has ended runs its destructor, which joins the thread.
  std::erase_if(leftBehind_, [](const auto& e) { return e->Ended(); });

  const bool heartbeat = net.TakeCommHeartbeat();
  hang_.Update(!heartbeat && exec_, now);
  const NetCommSt& st = net.CommSt();
  // Blackout seconds are a third of intNetAlarm_, truncated: 60 gives 19.
  blackout_.SetSeconds(static_cast<long>(0.33 * static_cast<double>(st.intNetAlarm_.load())));
  blackout_.Update(st.allFailing_.load(), now);
  // Stuck time counts only while the blackout timer has fired and an executor exists.
  stuck_.Update(blackout_.Fired() && exec_, now);
  stop_.Update(flags.stop_.load() && exec_, now);

  if (exec_ && exec_->Ended()) Retire(std::move(exec_));
  // The watchdog ends once a stop was asked and no executor is left.
  if (flags.stop_.load() && !exec_) return false;
  // A stop that outlasts stopSeconds ends the watchdog even though the executor has not ended.
  if (stop_.Fired()) {
    Kill();
    net.SetCommBusy(false);
    return false;
  }
  if (hang_.Fired()) {
    Kill();
    net.SetCommBusy(false);
    hang_.Reset();
  }
  if (stuck_.Fired()) {
    Kill();
    net.SetCommBusy(false);
    stuck_.Reset();
  }
  // During a blackout the executor is first asked to leave its loop. After it has ended and been
  // retired, a later pass runs the recovery script and starts a new executor.
  if (blackout_.Fired() && exec_) flags.restart_.store(true);
  if (blackout_.Fired() && !exec_) {
    ErrorLine(" trying to resuscitate the serial communication!");
    const std::filesystem::path folder = ctx_.folder_ ? ctx_.folder_() : ".";
    if (setup_.runScript)
      setup_.runScript(folder, kRecoveryScript);
    else
      RunOuterFile(folder, kRecoveryScript);
    Rest(setup_.timing.resuscitateRest);
    blackout_.Reset();
  }
  if (exec_) return true;
  // Asked to stop meanwhile: no new executor.
  if (flags.stop_.load()) return false;
  // Cleared before starting, or the new executor would leave at once.
  flags.restart_.store(false);
  ErrorLine(" going to create a new communication executor thread ...");
  TheCommCounters().executorRestarts_.fetch_add(1, std::memory_order_relaxed);
  Start();
  return true;
}

void Watchdog::Kill() {
  if (!exec_) return;
  ErrorLine(" going to terminate the locked serial thread!");
  // Whatever the outcome, the handle is retired, and one that has not ended joins leftBehind_.
  if (exec_->Ended()) {
    ErrorLine(" the thread is already not alive!");
  } else if (exec_->Stop(setup_.timing.cancelGrace)) {
    ErrorLine(" thread deleted succesfully!");
  } else {
    ErrorLine(" failed to delete thread!");
  }
  Retire(std::move(exec_));
}

void Watchdog::Retire(std::unique_ptr<ExecutorHandle> exec) {
  // Handles that have ended are dropped here, which joins their threads.
  if (exec && !exec->Ended()) leftBehind_.push_back(std::move(exec));
}

void Watchdog::Rest(std::chrono::milliseconds time) const {
  SleepUnless(time, [this] { return ctx_.flags_->stop_.load(); });
}

// Stops each left-behind executor again; clearing then detaches any that still run.
void Watchdog::Finish() {
  for (auto& exec : leftBehind_)
    if (!exec->Stop(setup_.timing.cancelGrace))
      ErrorLine(" a communication executor thread did not end and is left running!");
  leftBehind_.clear();
}

void CommWatchdog(std::shared_ptr<const CommContext> ctx) { CommWatchdog(std::move(ctx), CommSetup{}); }

void CommWatchdog(std::shared_ptr<const CommContext> shared, const CommSetup& setup) {
  const CommContext& ctx = *shared;
  // The setup is shared so that detached executors keep it after this function returns.
  const auto sharedSetup = std::make_shared<const CommSetup>(setup);
  Watchdog dog(ctx, setup, [shared, sharedSetup] { return StartExecutor(shared, sharedSetup); });
  dog.Start();
  for (;;) {
    // A pass sleep ends early only when a stop is asked and no executor remains.
    SleepUnless(setup.timing.pass, [&] { return ctx.flags_->stop_.load() && !dog.HasExecutor(); });
    try {
      if (!dog.Pass()) break;
    } catch (const std::exception& e) {
      ErrorLog() << TimeStampText() << "Watch dog:" << "Error in SerialThread(LPVOID pParam) " << e.what() << "\n";
    } catch (...) {
      ErrorLine("Watch dog:Error in SerialThread(LPVOID pParam)");
    }
  }
  dog.Finish();
}

InstrNetOpt::CommandPoster CommandQueuePoster(InstrNetOpt& net) {
  // Holds a pointer to the queue, so the poster must not outlive the network; the executor runs
  // queued commands at the top of each turn.
  return [q = &net.CommSt().commands_](std::function<void()> command) { return q->Push(std::move(command)); };
}

bool CommActive(const CommContext& ctx) {
  const InstrNetOpt& net = *ctx.net_;
  // Also true while abandoned executors are still running, even when the current executor is idle.
  return net.CommBusy() || !net.CommSt().commands_.Empty() || ctx.flags_->leftRunning_.load() > 0;
}

}  // namespace Velmara
