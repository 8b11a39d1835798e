/*
 * Tests the communication watchdog and its timer. HeldForTimer's firing rule is checked on its
 * own. The Watchdog fixture runs one pass per fake second against fake executors to check a hung
 * executor, a stop request and a network blackout, reading the error log lines back through
 * LogCapture. Two threaded tests run CommWatchdog, or a Watchdog with real executors, against a
 * simulated serial line. They tag each exchange and post with the thread that made it, and use
 * Gate and Eventually to park and release threads in a set order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "CommFakes.hpp"
#include "LogCapture.hpp"
#include "TestCatalogue.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/ParamLists.hpp"
#include "network/CommCounters.hpp"
#include "network/CommThreads.hpp"
#include "serial/sim/SimEngine.hpp"
#include "serial/sim/SimLink.hpp"

namespace Velmara {
namespace {

using Velmara::Test::FakeDoc;

// The condition must hold without a break: the false at 160 restarts the count, so with a 60
// second hold the timer first fires at 221 (161 + 60), then keeps returning true while the
// condition holds.
TEST(HeldForTimer, FiresOnceTheConditionHeldForItsTime) {
  struct Step {
    bool condition;
    std::time_t now;
    bool fired;
  };
  const Step steps[] = {{true, 100, false}, {true, 159, false}, {false, 160, false}, {true, 161, false},
                        {true, 220, false}, {true, 221, true},  {true, 300, true}};
  HeldForTimer timer(60);

  for (const Step& s : steps) EXPECT_EQ(timer.Update(s.condition, s.now), s.fired) << s.now;
}

// An executor the test ends by hand; Stop() ends it unless it is stubborn.
struct FakeExecutorState {
  // Read by Ended(); set either by Stop() or directly by the test.
  bool ended = false;
  // When true, Stop() is counted but the executor keeps running, like a thread that ignores
  // cancellation.
  bool stubborn = false;
  // Counts Stop() calls, so a test can check that a hung executor was stopped exactly once.
  int stops = 0;
};

// Shares its state with the test, so the test can still read and change it after the Watchdog owns
// the executor.
class FakeExecutor : public ExecutorHandle {
 public:
  explicit FakeExecutor(std::shared_ptr<FakeExecutorState> s) : s_(std::move(s)) {}
  bool Ended() const override { return s_->ended; }
  // Ignores the timeout and reports whether the executor ended; a stubborn executor returns false
  // every time.
  bool Stop(std::chrono::milliseconds) override {
    ++s_->stops;
    if (!s_->stubborn) s_->ended = true;
    return s_->ended;
  }

 private:
  std::shared_ptr<FakeExecutorState> s_;
};

class WatchdogTest : public ::testing::Test {
 protected:
  WatchdogTest() {
    // The clock reads now_, so each test moves time by hand; a zero resuscitate rest keeps
    // recovery from sleeping.
    setup_.clock = [this] { return now_; };
    setup_.timing.resuscitateRest = std::chrono::milliseconds(0);
    setup_.runScript = [this](const std::filesystem::path& folder, const std::string& script) {
      // Scripts are recorded as folder/script instead of being run, e.g.
      // doc-folder/ResuscitateSerialPort.bat.
      scripts_.push_back((folder / script).string());
      return true;
    };
  }
  // Lines the watchdog wrote, without their time stamps.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::string text = errors_.Text();
    // Consumes the captured text one newline-terminated line at a time; a trailing piece without a
    // newline is dropped.
    for (std::size_t pos = 0; (pos = text.find('\n')) != std::string::npos; text.erase(0, pos + 1)) {
      const std::string line = text.substr(0, pos);
      const std::size_t stamp = line.find('/');  // "... MM/DD/YY text"
      // stamp + 6 skips the "/DD/YY" part and keeps the space before the text, which is why every
      // expected line starts with a space; a line without '/' is kept whole.
      out.push_back(stamp == std::string::npos ? line : line.substr(stamp + 6));
    }
    return out;
  }
  Watchdog::Starter Starter() {
    return [this] {
      // Each start appends a fresh state, so executors_.size() counts the executors started and
      // back() is the newest.
      executors_.push_back(std::make_shared<FakeExecutorState>());
      return std::make_unique<FakeExecutor>(executors_.back());
    };
  }

  FakeDoc doc_;
  CommSetup setup_;
  std::time_t now_ = 1000;
  std::vector<std::shared_ptr<FakeExecutorState>> executors_;
  std::vector<std::string> scripts_;
  Velmara::Test::LogCapture errors_{ErrorLog()};
};

// No heartbeat is ever set. The passes at 1000 through 1059 continue with the first executor. The
// pass at 1060, sixty seconds after the start, stops it and starts a second one.
TEST_F(WatchdogTest, HungExecutorIsStoppedAndReplacedAfterSixtySecondsWithoutHeartbeat) {
  Watchdog dog(doc_.ctx_, setup_, Starter());
  // The counters are global, so only the difference across this test is checked.
  const std::uint64_t restarts = TheCommCounters().executorRestarts_.load();
  dog.Start();

  for (; now_ < 1060; ++now_) EXPECT_TRUE(dog.Pass());
  EXPECT_EQ(executors_.size(), 1u);
  EXPECT_TRUE(dog.Pass());

  EXPECT_EQ(executors_.size(), 2u);
  EXPECT_EQ(executors_[0]->stops, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{" going to terminate the locked serial thread!",
                                               " thread deleted succesfully!",
                                               " going to create a new communication executor thread ..."}));
  EXPECT_EQ(TheCommCounters().executorRestarts_.load() - restarts, 1u);  // the first start is no restart
}

// In both cases stop_ is set before the first pass and the heartbeat is kept alive, so only the
// stop path can end the watchdog. An obedient executor has ended by 1001, where Pass() returns
// false. A stubborn one is still running, and the watchdog gives up at 1060 and logs the failed
// kill.
TEST_F(WatchdogTest, StopEndsTheWatchdogOnceTheExecutorHasEndedOrAfterTheStopTimer) {
  struct Case {
    const char* what;
    bool executorObeys;
    std::time_t endsAt;
    const char* killLine;
  };
  const Case cases[] = {{"executor ends by itself", true, 1001, nullptr},
                        {"executor ignores stop", false, 1060, " failed to delete thread!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh FakeDoc per case keeps flags and signals apart; the fixture's clock, executor list
    // and log are reset by hand.
    FakeDoc doc;
    now_ = 1000;
    executors_.clear();
    errors_.Clear();
    Watchdog dog(doc.ctx_, setup_, Starter());
    dog.Start();
    executors_[0]->stubborn = !c.executorObeys;
    doc.flags_.stop_ = true;

    for (; now_ < 1100; ++now_) {
      doc.net_.SetCommHeartbeat(true);
      if (c.executorObeys && now_ == 1001) executors_[0]->ended = true;
      if (!dog.Pass()) break;
    }

    EXPECT_EQ(now_, c.endsAt);
    // Neither case starts a replacement, because stopping is not treated as a hang.
    EXPECT_EQ(executors_.size(), 1u);
    if (c.killLine != nullptr) {
      EXPECT_EQ(Lines().back(), c.killLine);
    }
  }
}

// allFailing_ makes every node fail. The test only checks that the restart request comes at 1019
// with intNetAlarm_ 60 and at 1099 with 300.
TEST_F(WatchdogTest, BlackoutAsksForARestartThenRunsTheRecoveryScriptAndStartsAFreshExecutor) {
  struct Case {
    long intNetAlarm;
    std::time_t restartAt;
  };
  for (const Case& c : {Case{60, 1019}, Case{300, 1099}}) {
    SCOPED_TRACE(c.intNetAlarm);
    FakeDoc doc;
    doc.net_.CommSt().allFailing_ = true;
    doc.net_.CommSt().intNetAlarm_ = c.intNetAlarm;
    now_ = 1000;
    executors_.clear();
    scripts_.clear();
    errors_.Clear();
    Watchdog dog(doc.ctx_, setup_, Starter());
    dog.Start();

    // The loop bumps now_ once more after the pass that set restart_, hence the now_ - 1 below.
    for (; !doc.flags_.restart_.load() && now_ < 2000; ++now_) {
      doc.net_.SetCommHeartbeat(true);
      dog.Pass();
    }
    EXPECT_EQ(now_ - 1, c.restartAt);
    // Once the old executor has ended, the next pass is expected to run the recovery script from
    // the document folder, start a second executor and clear restart_.
    executors_[0]->ended = true;  // the executor leaves its loop
    doc.net_.SetCommHeartbeat(true);
    dog.Pass();

    EXPECT_EQ(scripts_, (std::vector<std::string>{"doc-folder/ResuscitateSerialPort.bat"}));
    EXPECT_EQ(executors_.size(), 2u);
    EXPECT_FALSE(doc.flags_.restart_.load());
    EXPECT_EQ(Lines(), (std::vector<std::string>{" trying to resuscitate the serial communication!",
                                                 " going to create a new communication executor thread ..."}));
  }
}

// Waits (bounded) for a condition that another thread makes true.
template <class Pred>
bool Eventually(Pred pred) {
  // Uses the steady clock, so a wall-clock change cannot shorten or stretch the 20 second bound.
  // It returns false on timeout rather than failing, leaving the verdict to the caller.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A number per thread that a later thread never gets again (thread ids are reused).
int ThreadSerial() {
  // thread_local initialisation runs once per thread on its first call, so each thread takes and
  // keeps the next counter value. Unlike std::thread::id, that value is never reused by a later
  // thread.
  static std::atomic<int> next{0};
  thread_local const int serial = ++next;
  return serial;
}

// The simulated line is stuck, so the first executor blocks inside a reading exchange. With a one
// second hang limit, the watchdog must start another executor, which shows up as an exchange from
// a different thread serial. Every post_ is tagged with its thread, and none may come from the
// first executor.
TEST(CommWatchdog, ExecutorBlockedOnASilentLineIsCancelledAndItsLateResultNeverPosted) {
  Velmara::Test::UseTestCatalogue();
  Sim::SimEngine engine;
  Sim::SimLink link(engine);
  ASSERT_TRUE(link.ok());
  engine.SetStuck(true);
  SerComm::CommSetSimple port;
  port.SetPortName(link.DevicePath());

  InstrNetOpt net;
  CommFlags flags;
  std::mutex mutex;
  std::vector<int> exchangers, posters;
  auto shared = std::make_shared<CommContext>();
  CommContext& ctx = *shared;
  ctx.net_ = Velmara::Test::Unowned(net);
  ctx.flags_ = Velmara::Test::Unowned(flags);
  ctx.conn_.post_ = [&](std::function<void()>) {
    std::lock_guard lock(mutex);
    posters.push_back(ThreadSerial());
  };
  Node node(L"K632B1");
  NodeOpt o;
  o.yr_ = o.gr_ = o.hr_ = false;
  node.SetOpt(o);
  net.Map().InsertNew(1, node);
  net.SetRxEn(true);

  CommSetup setup;
  setup.port = &port;
  setup.timing.pass = std::chrono::milliseconds(20);
  setup.timing.firstSleep = std::chrono::milliseconds(0);
  setup.timing.hangSeconds = 1;
  setup.timing.stopSeconds = 1;
  setup.wrapOps = [&](CommOps ops) {
    // The wrapper records the calling thread before the real exchange, so a blocked exchange is
    // still recorded.
    ops.receiveReadings = [&, real = ops.receiveReadings](int address, std::size_t size, VUC& image,
                                                          const SerComm::SerialLogSink& sink) {
      {
        std::lock_guard lock(mutex);
        exchangers.push_back(ThreadSerial());
      }
      return real(address, size, image, sink);
    };
    return ops;
  };
  Velmara::Test::LogCapture errors(ErrorLog());
  // CommWatchdog runs on its own thread until stop_ is set.
  std::thread dog([&] { CommWatchdog(shared, setup); });

  const bool replaced = Eventually([&] {
    std::lock_guard lock(mutex);
    return exchangers.size() >= 2 && exchangers.back() != exchangers.front();
  });
  // Stop is requested whether or not a replacement was seen, so join() returns even when the check
  // fails.
  flags.stop_ = true;
  dog.join();
  link.Stop();

  ASSERT_TRUE(replaced);
  EXPECT_NE(errors.Text().find(" going to terminate the locked serial thread!\n"), std::string::npos);
  EXPECT_NE(errors.Text().find(" thread deleted succesfully!\n"), std::string::npos);
  std::lock_guard lock(mutex);
  for (const auto& id : posters) EXPECT_NE(id, exchangers.front()) << "a replaced executor posted a result";
}

// Opens once; Wait() returns true once it is open, false after the bound.
class Gate {
 public:
  // open_ is set under the mutex before notifying, so a waiter cannot miss it between testing the
  // flag and sleeping.
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(mutex_);
    // The predicate form handles spurious wake-ups and returns the predicate's value, so false
    // means 20 seconds passed with the gate still shut.
    return cv_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

// The first executor is held inside its broadcast requests (as by a long pause or a close
// stuck on a wedged adapter) until well after the watchdog gave up on it, and wakes while
// its successor is in the middle of an exchange with the port open.
TEST(CommWatchdog, ReplacedExecutorThatWakesLateNeverDisturbsItsSuccessor) {
  Velmara::Test::UseTestCatalogue();
  Node node(L"K632B1");
  Sim::SimEngine engine;
  engine.AddInstrument(1, VUC(ImageSize(ReadingParams(node.Params())), 0),
                       VUC(ImageSize(SettingParams(node.Params())), 0));
  std::mutex mutex;
  // Counts lines received by the simulator whose type field (characters 10 and 11) is 8B; exactly
  // one is expected for the whole test.
  int askPressure = 0;  // records of that type on the line
  engine.SetTrace([&](const std::string& line) {
    std::lock_guard lock(mutex);
    if (line.starts_with("RX :") && line.substr(10, 2) == "8B") ++askPressure;
  });
  Sim::SimLink link(engine);
  ASSERT_TRUE(link.ok());
  SerComm::CommSetSimple line;
  line.SetPortName(link.DevicePath());

  FakeDoc doc;
  NodeOpt o;
  o.xr_ = true;
  o.xs_ = 1;
  o.yr_ = o.gr_ = o.hr_ = false;
  node.SetOpt(o);
  doc.net_.Map().InsertNew(1, node);
  // The node starts linked, so the final check shows the late executor did not change its link
  // state.
  doc.net_.Map().GetPresent(1).St().link_ = LS_yes_link;
  doc.net_.SetRxEn(true);
  NetOptions options = doc.net_.Options();
  // Only the first two broadcast slots are on, so the first executor reaches a pressure broadcast
  // request and is parked there.
  options.periodicBroadcastEn_ = {true, true, false};
  options.periodicBroadcastInt_ = {3600, 3600, 60};
  options.periodicBroadcastAddr_ = {1, 1, 1};
  doc.net_.SetOptions(options);

  std::atomic<std::time_t> now{1000};
  std::atomic<int> wrapped{0};
  Gate held, release;
  std::atomic<bool> woke{false};
  std::vector<bool> successorResults;
  CommSetup setup;
  setup.port = &line;
  setup.clock = [&] { return now.load(); };
  setup.timing.firstSleep = std::chrono::milliseconds(0);
  setup.timing.pass = std::chrono::milliseconds(20);
  setup.timing.hangSeconds = 1;
  setup.timing.cancelGrace = std::chrono::milliseconds(100);
  setup.timing.broadcastPause = std::chrono::milliseconds(10);
  setup.wrapOps = [&](CommOps ops) {
    // The first call to wrapOps wraps the first executor's broadcasts. At the first "Request for
    // pressure broadcast" log line, it opens held and blocks on release, staying inside the
    // broadcast past the hang limit.
    if (wrapped.fetch_add(1) == 0) {
      ops.broadcasts = [&, real = ops.broadcasts](const SerComm::PressureSlots& slots, SerComm::PressureDueTimes& due,
                                                  const SerComm::SerialLogSink& sink) {
        bool once = false;
        real(slots, due, [&](SerComm::ActionType kind, const std::wstring& text) {
          if (!once && text.find(L"Request for pressure broadcast") != std::wstring::npos) {
            once = true;
            held.Open();
            // woke is true only if release opened within the Gate's 20 second bound.
            woke = release.Wait();
          }
          if (sink) sink(kind, text);
        });
      };
      return ops;
    }
    // Later executors skip broadcasts and wrap receiveReadings, recording whether each exchange
    // succeeded.
    ops.broadcasts = [](const SerComm::PressureSlots&, SerComm::PressureDueTimes&, const SerComm::SerialLogSink&) {};
    ops.receiveReadings = [&, real = ops.receiveReadings](int address, std::size_t size, VUC& image,
                                                          const SerComm::SerialLogSink& sink) {
      const bool ok = real(address, size, image, [&](SerComm::ActionType kind, const std::wstring& text) {
        // While the first executor has not woken, the successor's exchange, once its request is
        // logged, releases it. The successor then waits for leftRunning_ to reach zero before
        // continuing, so the old executor wakes while the port is in use.
        if (text.ends_with(L" to be sent by PC ... ") && !woke.load()) {
          release.Open();
          Eventually([&] { return doc.flags_.leftRunning_.load() == 0; });
        }
        if (sink) sink(kind, text);
      });
      std::lock_guard lock(mutex);
      successorResults.push_back(ok);
      return ok;
    };
    return ops;
  };
  const auto sharedSetup = std::make_shared<const CommSetup>(setup);
  // StartExecutor takes shared pointers; the test waits for leftRunning_ to reach zero before doc
  // goes out of scope.
  const auto ctx = Velmara::Test::Unowned(doc.ctx_);
  int started = 0;
  Velmara::Test::LogCapture errors(ErrorLog());
  Watchdog dog(doc.ctx_, setup, [&] {
    ++started;
    return StartExecutor(ctx, sharedSetup);
  });

  dog.Start();
  ASSERT_TRUE(held.Wait());
  // Passes start only after the first executor is parked. Each pass moves the clock one second, so
  // the one second hang limit is crossed and the second executor starts within these ten passes.
  for (int pass = 0; pass < 10 && started < 2; ++pass, ++now) dog.Pass();
  // Each poll also advances the clock; success means three reading results from the successor.
  const bool succeeded = Eventually([&] {
    ++now;
    std::lock_guard lock(mutex);
    return successorResults.size() >= 3;
  });
  // Shutdown order: stop the watchdog, release the first executor if still held, finish, wait for
  // all executors, stop the link, and only then run the posted jobs, so any late post would appear
  // among the signals.
  doc.flags_.stop_ = true;
  Eventually([&] { return !dog.Pass(); });
  release.Open();
  dog.Finish();
  Eventually([&] { return doc.flags_.leftRunning_.load() == 0; });
  link.Stop();
  doc.RunJobs();

  ASSERT_EQ(started, 2);
  ASSERT_TRUE(succeeded);
  EXPECT_TRUE(woke.load());
  // The first executor was parked at the gate when stopped, so its kill failed and was logged.
  EXPECT_NE(errors.Text().find(" failed to delete thread!\n"), std::string::npos);
  EXPECT_EQ(askPressure, 1) << "the replaced executor reached the line again";
  for (bool ok : successorResults) EXPECT_TRUE(ok);
  const auto signals = doc.TakeSignals();
  EXPECT_FALSE(signals.empty());
  // Every signal must be RxOk for address 1, so nothing the woken executor did reached the
  // document.
  for (const auto& signal : signals) EXPECT_EQ(signal, (FakeDoc::Signal{1, DocSignal::RxOk}));
  EXPECT_EQ(doc.net_.Map().GetPresent(1).St().link_, LS_yes_link);
}

}  // namespace
}  // namespace Velmara
