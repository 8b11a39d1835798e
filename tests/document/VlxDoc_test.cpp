/*
 * Exercises VlxDoc, the document behind the windows, through its public commands and through
 * VlxDocInside, which reaches the communication context (conn_.post_, conn_.emit_, serialText_,
 * net_) and posts raw network commands. Every document is built from QuickSetup, a silent line
 * with short thread passes, so no instrument answers. Tests fake a busy communication side by
 * posting a command that blocks on a future, or by setting the network's busy flag. Results are
 * read from the change signal (collected by Received), from captures and taps on the activity,
 * error and serial logs, and from the document's getters. The open-document rule, the current
 * language and the log taps are process-wide, so tests restore the language and clear their taps
 * before they end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SilentLine.hpp"
#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/VlxDoc.hpp"
#include "network/TaskRange.hpp"
#include "VlxDocInside.hpp"

namespace Velmara {
namespace {

// Turns a path into the wide text the document API takes, by decoding the path's narrow string as
// UTF-8.
std::wstring Wide(const std::filesystem::path& p) { return FromUtf8(p.string()); }

// Only step_ is read in this file, by QuickSetup, which passes it to SilentLine; tests that need a
// particular pause limit set setup.pause_ themselves.
constexpr PauseTimes kQuickPause{std::chrono::milliseconds(2000), std::chrono::milliseconds(5)};

// Short thread passes and a line where nobody answers.
VlxDoc::Setup QuickSetup() { return Velmara::Test::SilentLine(std::chrono::milliseconds(10), kQuickPause.step_); }

// What the change signal delivered.
struct Received {
  // Kept in arrival order; the tests compare the whole vector, so an extra, missing or reordered
  // signal fails them.
  std::vector<std::pair<int, DocSignal>> signals;
  void operator()(int address, DocSignal s) { signals.emplace_back(address, s); }
};

// SetUp switches to the test catalogue so models such as K632B1 and K631B5 resolve, and dir_ gives
// each test its own temporary folder for documents.
class VlxDocTest : public ::testing::Test {
 protected:
  void SetUp() override { Velmara::Test::UseTestCatalogue(); }
  Velmara::Test::TempDir dir_;
};

// Checks that new, save, close, open and close each write their activity entry in that order, and
// that the folder follows the saved path.
TEST_F(VlxDocTest, LifeCycleWritesItsActivityEntries) {
  Velmara::Test::LogCapture activity(ActivityLog());
  const std::wstring path = Wide(dir_ / "plant.vlxd");
  VlxDoc doc(QuickSetup());

  ASSERT_TRUE(doc.OnNewDocument());
  // An unsaved document reports "." as its folder; after saving it reports the folder of the saved
  // file.
  const std::filesystem::path unsavedFolder = doc.Folder();
  ASSERT_TRUE(doc.AddInstrument(3, L"K632B1"));
  ASSERT_TRUE(doc.OnSaveDocument(path));
  const std::filesystem::path savedFolder = doc.Folder();
  ASSERT_TRUE(doc.OnCloseDocument());
  ASSERT_TRUE(doc.OnOpenDocument(path));
  // Read after reopening, so it shows the instrument came back from the file.
  const bool nodeBack = doc.HasNode(3);
  ASSERT_TRUE(doc.OnCloseDocument());

  const std::string log = activity.Text();
  const std::string p = ToUtf8(path);
  const std::vector<std::string> entries = {"Opening a new document", "Saving document named: " + p,
                                            "Closing document named: " + p, "Opening document named: " + p,
                                            "Closing document named: " + p};
  // Each entry is searched from the first line break at or after the previous entry's match, with
  // a leading space, so entries must appear in this order and each on a later line; the second
  // "Closing document named" cannot be satisfied by the first one, which lies before the search
  // start.
  std::size_t at = 0;
  for (const auto& entry : entries) {
    const std::size_t found = log.find("\n", at);
    ASSERT_NE(found, std::string::npos);
    at = log.find(" " + entry, found);
    ASSERT_NE(at, std::string::npos) << entry << " missing or out of order in:\n" << log;
  }
  EXPECT_EQ(unsavedFolder, std::filesystem::path("."));
  EXPECT_EQ(savedFolder, dir_.Path());
  EXPECT_TRUE(nodeBack);
  // The last OnCloseDocument leaves the object closed, though it still exists.
  EXPECT_FALSE(doc.IsOpen());
}

// While one document is open, a second one is refused both a new document and an existing file,
// and gets in once the first is closed.
TEST_F(VlxDocTest, OnlyOneDocumentIsOpenAtATime) {
  const std::wstring path = Wide(dir_ / "other.vlxd");
  {
    VlxDoc first(QuickSetup());
    ASSERT_TRUE(first.OnNewDocument());
    ASSERT_TRUE(first.OnSaveDocument(path));
  }
  VlxDoc first(QuickSetup());
  VlxDoc second(QuickSetup());
  ASSERT_TRUE(first.OnNewDocument());
  // Captured only after the first document opened, so the empty text shows the two refusals wrote
  // no activity entries.
  Velmara::Test::LogCapture activity(ActivityLog());

  const bool newRefused = !second.OnNewDocument();
  const bool openRefused = !second.OnOpenDocument(path);
  const std::string refusedLog = activity.Text();
  // CloseNow releases the single open slot, so the second document's open that follows succeeds.
  first.CloseNow();
  const bool openAfterClose = second.OnOpenDocument(path).ok();

  EXPECT_TRUE(newRefused);
  EXPECT_TRUE(openRefused);
  EXPECT_EQ(refusedLog, "");
  EXPECT_TRUE(openAfterClose);
  // Still true because the second document is now the open one.
  EXPECT_TRUE(VlxDoc::AnyOpen());
}

// Each bad file must fail with a reason naming the cause, write that same reason to the error log,
// and leave neither this document nor any other open.
TEST_F(VlxDocTest, BadFileFailsSaysWhyAndLeavesNoDocument) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
    const char* says;     // in the reason and in the error log
  };
  // The .vlx case expects only that the reason mentions an offset.
  const Case cases[] = {{"missing.vlxd", nullptr, "No such file or directory"},
                        {"garbage.vlxd", "<?xml version=\"1.0\"?><boost_serialization><oops", "invalid signature"},
                        {"empty.vlxd", "", "no root element at offset 0"},
                        {"garbage.vlx", "not a legacy document at all", "offset"}};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null content leaves the path unwritten, so the open meets a missing file.
    const auto file = c.content ? dir_.Write(c.name, c.content) : dir_ / c.name;
    Velmara::Test::LogCapture errors(ErrorLog());
    VlxDoc doc(QuickSetup());

    const Result opened = doc.OnOpenDocument(Wide(file));

    EXPECT_FALSE(opened);
    EXPECT_NE(ToUtf8(opened.Why()).find(c.says), std::string::npos) << ToUtf8(opened.Why());
    // The error log must hold the exact text the Result returned as its reason.
    EXPECT_NE(errors.Text().find(ToUtf8(opened.Why())), std::string::npos) << errors.Text();
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_FALSE(VlxDoc::AnyOpen());
  }
}

// A document saved under language 1 must reopen with the group label it stored, not with the label
// a fresh node gets in the language current at load.
TEST_F(VlxDocTest, LegacyDocumentMakesItsUnstoredLabelsInItsOwnLanguage) {
  const int before = CurrentLanguage();
  const std::wstring path = Wide(dir_ / "other-language.vlx");
  std::wstring stored;
  {
    VlxDoc doc(QuickSetup());
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.ChangeLanguage(1));
    ASSERT_TRUE(doc.AddInstrument(3, L"K632B1"));
    // The label as made under language 1 when the instrument was added.
    stored = doc.FindNode(3)->VIPOFrmGrp().at(0).frmTextOptGrp_;
    ASSERT_TRUE(doc.OnSaveDocument(path));
  }
  // Restores the language first, so the fresh node below is labelled in the language current
  // before the test.
  SetCurrentLanguage(before);
  const std::wstring inCurrent = Node(L"K632B1").VIPOFrmGrp().at(0).frmTextOptGrp_;
  VlxDoc doc(QuickSetup());

  ASSERT_TRUE(doc.OnOpenDocument(path));
  const std::wstring loaded = doc.FindNode(3)->VIPOFrmGrp().at(0).frmTextOptGrp_;
  doc.CloseNow();
  // The language is process-wide, so it is restored again for the tests that follow.
  SetCurrentLanguage(before);

  ASSERT_NE(stored, inCurrent);  // the two languages name the group differently
  EXPECT_EQ(loaded, stored);
}

// A GUI loop of its own: waits for the wake-up, then runs the jobs on this thread.
struct TestLoop {
  std::mutex mutex;
  std::condition_variable cv;
  // Set by Wake and cleared by RunUntil, both under the mutex, so a wake-up that comes before the
  // wait is still seen by the wait's predicate.
  bool woken = false;

  // Sets the flag under the lock and notifies after releasing it, so the waiter finds the flag set
  // when it wakes.
  void Wake() {
    {
      std::lock_guard lock(mutex);
      woken = true;
    }
    cv.notify_all();
  }
  // Runs jobs until `done` holds or two seconds pass without a wake-up.
  template <class Done>
  bool RunUntil(VlxDoc& doc, Done done) {
    while (!done()) {
      std::unique_lock lock(mutex);
      // wait_for with a predicate returns false only when two seconds pass with the flag still
      // clear, which ends the run as failed.
      if (!cv.wait_for(lock, std::chrono::seconds(2), [this] { return woken; })) return false;
      // Clearing before RunPending keeps a wake-up that arrives during the pass for the next loop;
      // the lock is released so Wake does not wait on it meanwhile.
      woken = false;
      lock.unlock();
      doc.RunPending();
    }
    return true;
  }
};

// A job posted from another thread must make the document call wake_, and both the job and the
// first Tick signal must run on the thread that calls RunPending.
TEST_F(VlxDocTest, PostedJobWakesTheLoopAndRunsOnItsThread) {
  TestLoop loop;
  VlxDoc::Setup setup = QuickSetup();
  // The document calls this hook to ask the test's loop for a pass.
  setup.wake_ = [&loop] { loop.Wake(); };
  // A 10 ms tick makes a Tick signal due soon, so the loop has both kinds of work.
  setup.tick_ = std::chrono::milliseconds(10);
  VlxDoc doc(setup);
  ASSERT_TRUE(doc.OnNewDocument());
  std::thread::id ranOn, tickOn;
  bool ran = false, ticked = false;
  doc.Connect([&](int address, DocSignal s) {
    // Records only the first Tick, so later ticks do not overwrite its thread id.
    if (address == 0 && s == DocSignal::Tick && !ticked) {
      ticked = true;
      tickOn = std::this_thread::get_id();
    }
  });

  std::thread worker([&doc, &ran, &ranOn] {
    VlxDocInside::Context(doc).conn_.post_([&ran, &ranOn] {
      ran = true;
      ranOn = std::this_thread::get_id();
    });
  });
  // Joined before the loop starts, so the job is already queued and its posting thread gone when
  // RunUntil runs it.
  worker.join();
  const bool finished = loop.RunUntil(doc, [&] { return ran && ticked; });

  EXPECT_TRUE(finished);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(tickOn, std::this_thread::get_id());
}

// RunPending with a limit must return with jobs still queued instead of running on while each job
// posts the next.
TEST_F(VlxDocTest, BoundedPassReturnsWhileJobsKeepComing) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  // Each job posts the next, as a line failing as fast as its results run.
  int ran = 0;
  bool repost = true;
  // Each run posts one more copy, so after any pass exactly one job is queued.
  std::function<void()> job = [&] {
    ++ran;
    if (repost) VlxDocInside::Context(doc).conn_.post_(job);
  };
  VlxDocInside::Context(doc).conn_.post_(job);

  // True means jobs were left behind; at most 50 run in this pass.
  const bool left = doc.RunPending(std::size_t{50});
  const int inPass = ran;
  // The single queued job runs once more in the next pass and posts nothing, so ran ends at inPass
  // + 1 and the second pass returns false.
  repost = false;
  const bool leftAfterDrain = doc.RunPending(std::size_t{1000});

  EXPECT_TRUE(left);
  EXPECT_GT(inPass, 0);
  EXPECT_LE(inPass, 50);
  EXPECT_FALSE(leftAfterDrain);
  EXPECT_EQ(ran, inPass + 1);
}

// A slot keeps receiving signals, from the document's Emit and from the context's emit_ alike,
// until its connection is disconnected.
TEST_F(VlxDocTest, ChangeSignalReachesConnectedSlotsUntilDisconnected) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  Received kept, dropped;
  // std::ref makes the document call these Received objects themselves and not copies, so the test
  // reads what they collected.
  doc.Connect(std::ref(kept));
  auto connection = doc.Connect(std::ref(dropped));

  // Before the disconnect both slots get this signal; after it only kept gets the next one.
  doc.Emit(7, DocSignal::RxOk);
  connection.disconnect();
  VlxDocInside::Context(doc).conn_.emit_(0, DocSignal::PlotUpdate);

  const std::vector<std::pair<int, DocSignal>> both = {{7, DocSignal::RxOk}, {0, DocSignal::PlotUpdate}};
  const std::vector<std::pair<int, DocSignal>> first = {{7, DocSignal::RxOk}};
  EXPECT_EQ(kept.signals, both);
  EXPECT_EQ(dropped.signals, first);
}

// Text from the communication side grows the serial ring, signals when older lines are pushed out
// past kMaxLines, and also reaches the serial log.
TEST_F(VlxDocTest, SerialTextSignalsGrowthAndDroppedLines) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  Received got;
  doc.Connect(std::ref(got));
  Velmara::Test::LogCapture serial(SerCommLog());

  // One complete line: the ring grew.
  VlxDocInside::Context(doc).serialText_(L"first\n");
  // kMaxLines line feeds push the older lines out, which is signalled as a wrap.
  VlxDocInside::Context(doc).serialText_(std::wstring(SerialText::kMaxLines, L'\n'));
  // Text without a line feed still signals growth, and the ring stays at kMaxLines lines.
  VlxDocInside::Context(doc).serialText_(L"x");

  const std::vector<std::pair<int, DocSignal>> expected = {
      {0, DocSignal::SerialTextGrew}, {0, DocSignal::SerialTextWrapped}, {0, DocSignal::SerialTextGrew}};
  EXPECT_EQ(got.signals, expected);
  EXPECT_EQ(doc.SerialLines().Size(), SerialText::kMaxLines);
  // The serial log receives the text as given, so it starts with the first line.
  EXPECT_EQ(serial.Text().substr(0, 6), "first\n");
}

// Records which destination received a text, in order.
struct Destinations {
  // Guards order, since Add is called from the log taps as well as from the change slot.
  std::mutex mutex;
  std::vector<std::string> order;
  void Add(const std::string& where) {
    std::lock_guard lock(mutex);
    // Consecutive calls from the same destination count once, so a destination that writes in
    // several pieces shows as one step.
    if (order.empty() || order.back() != where) order.push_back(where);
  }
};

// Each troubleshooting switch writes to the serial log, then to the ring, then to the activity
// log, for both on and off.
TEST_F(VlxDocTest, TroubleshootSwitchWritesSerialLogRingAndActivityLogInOrder) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  Destinations seen;
  std::string activityText;
  // The tap receives each text the activity log writes; it is kept to check the entries' wording.
  ActivityLog().SetTap([&](std::string_view t) {
    seen.Add("activity");
    activityText.append(t);
  });
  SerCommLog().SetTap([&](std::string_view) { seen.Add("serial"); });
  doc.Connect([&](int, DocSignal s) {
    if (s == DocSignal::SerialTextGrew || s == DocSignal::SerialTextWrapped) seen.Add("ring");
  });

  const bool onDone = doc.ToggleTroubleshoot().ok();
  const bool on = doc.Troubleshooting();
  const bool offDone = doc.ToggleTroubleshoot().ok();
  // Taps are cleared before the lambdas' captured locals go out of scope, since the logs are
  // process-wide and would otherwise call into a finished frame.
  ActivityLog().SetTap({});
  SerCommLog().SetTap({});

  EXPECT_TRUE(onDone && offDone);
  EXPECT_TRUE(on);
  EXPECT_FALSE(doc.Troubleshooting());
  const std::vector<std::string> order = {"serial", "ring", "activity", "serial", "ring", "activity"};
  EXPECT_EQ(seen.order, order);
  const std::string onText = " Troubleshooting serial communication set to on\n";
  const std::string offText = " Troubleshooting serial communication set to off\n";
  // Activity entries begin with a line break, as the life-cycle test's search also relies on.
  ASSERT_EQ(activityText.front(), '\n');
  EXPECT_NE(activityText.find(onText), std::string::npos);
  EXPECT_NE(activityText.find(offText), std::string::npos);
  std::wstring ring;
  // Lines are joined with "|" so the on message can be matched as a whole line ending there.
  for (std::size_t i = 0; i < doc.SerialLines().Size(); ++i) ring += doc.SerialLines().Line(i) + L"|";
  EXPECT_NE(ring.find(L"Troubleshooting serial communication set to on|"), std::wstring::npos);
}

// Adding or removing an instrument must wait for the communication side's step to end, change the
// network only then, mark the document modified and signal once.
TEST_F(VlxDocTest, AddAndRemoveChangeTheNetworkUnderThePause) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  Received got;
  doc.Connect(std::ref(got));
  // The communication side's network; its busy flag fakes a step in progress.
  InstrNetOpt& net = *VlxDocInside::Context(doc).net_;
  const std::wstring saved = Wide(dir_ / "steps.vlxd");

  struct Step {
    bool add;
    int address;
    DocSignal signal;
  };
  const Step steps[] = {{true, 12, DocSignal::Added}, {false, 12, DocSignal::Removed}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.add ? "add" : "remove");
    got.signals.clear();
    // Saving first clears Modified, so the later check shows this step set it.
    ASSERT_TRUE(doc.OnSaveDocument(saved));
    // The communication side is in a step; the result job it posted ends it.
    net.SetCommBusy(true);
    bool pausedWhenJobRan = false;
    bool presentWhenJobRan = !step.add;
    // Runs while the add or remove waits for the pause: it sees the document paused and the
    // network not yet changed, then ends the step so the change can go ahead.
    VlxDocInside::Context(doc).conn_.post_([&] {
      pausedWhenJobRan = doc.Paused();
      presentWhenJobRan = doc.HasNode(step.address);
      net.SetCommBusy(false);
    });

    // The job posted above runs during this call, before the network is changed.
    const Result done = step.add ? doc.AddInstrument(step.address, L"K631B5") : doc.RemoveInstrument(step.address);

    EXPECT_TRUE(done);
    EXPECT_TRUE(pausedWhenJobRan);
    EXPECT_EQ(presentWhenJobRan, !step.add);  // unchanged while the step was running
    // The change is in the communication side's map once the call returns.
    EXPECT_EQ(net.Map().IsPresent(step.address), step.add);
    EXPECT_FALSE(doc.Paused());
    EXPECT_TRUE(doc.Modified());
    const std::vector<std::pair<int, DocSignal>> expected = {{step.address, step.signal}};
    EXPECT_EQ(got.signals, expected);
  }
}

// When the communication side stays busy beyond the pause limit, add, remove and save are refused
// with kLineBusyText, change nothing, emit nothing and each write a refusal to the error log.
TEST_F(VlxDocTest, NetworkChangesAreRefusedWhenTheLineDoesNotPauseInTime) {
  VlxDoc::Setup setup = QuickSetup();
  // A 300 ms limit in 20 ms steps; the blocking command below outlasts it.
  setup.pause_ = PauseTimes{std::chrono::milliseconds(300), std::chrono::milliseconds(20)};
  int loopWaits = 0;
  // Replaces the wait between pause checks; it counts calls and sleeps the offered time.
  setup.pauseWait_ = [&loopWaits](std::chrono::milliseconds upTo) {
    ++loopWaits;
    std::this_thread::sleep_for(upTo);
  };
  VlxDoc doc(setup);
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.AddInstrument(4, L"K632B1"));
  // Saving here clears Modified, so the refusals can be shown to leave it clear.
  ASSERT_TRUE(doc.OnSaveDocument(Wide(dir_ / "before.vlxd")));
  const std::filesystem::path file = dir_ / "never.vlxd";
  Received got;
  doc.Connect(std::ref(got));
  // An instrument operation that outlasts the pause's limit.
  std::promise<void> release;
  std::atomic<bool> started{false};
  // Blocks the communication side until release is set; a shared future keeps the lambda copyable,
  // as std::function requires.
  ASSERT_TRUE(VlxDocInside::PostNetworkCommand(doc, [&started, done = release.get_future().share()] {
    started = true;
    done.wait();
  }));
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Velmara::Test::LogCapture errors(ErrorLog());

  const Result added = doc.AddInstrument(9, L"K632B1");
  const Result removed = doc.RemoveInstrument(4);
  const Result saved = doc.OnSaveDocument(Wide(file));
  // Released only after all three calls, so each one meets the busy line.
  release.set_value();

  for (const Result& r : {added, removed, saved}) EXPECT_EQ(r.Why(), kLineBusyText);
  EXPECT_TRUE(doc.HasNode(4));
  EXPECT_FALSE(doc.HasNode(9));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(got.signals.empty());
  EXPECT_FALSE(doc.Modified());
  EXPECT_FALSE(doc.Paused());
  // More than three waits shows the calls waited in steps before refusing.
  EXPECT_GT(loopWaits, 3);
  const std::string log = errors.Text();
  for (const char* what : {"Adding an instrument refused", "Removing an instrument refused",
                           "Saving the document refused"})
    EXPECT_NE(log.find(what), std::string::npos) << what;
}

// An exchange blocked in a read that ignores the watchdog's cancel until the test lets it go.
struct StuckRead {
  std::mutex mutex;
  std::condition_variable cv;
  bool entered = false;
  // Set only by Release; the blocked read waits for nothing else.
  bool released = false;

  // The first caller marks entered, wakes WaitEntered and blocks until Release; any later call
  // returns false at once.
  bool Receive() {
    std::unique_lock lock(mutex);
    if (entered) return false;  // only the first exchange hangs
    entered = true;
    cv.notify_all();
    cv.wait(lock, [this] { return released; });
    return false;
  }
  bool WaitEntered() {
    std::unique_lock lock(mutex);
    // Bounded to ten seconds, so a reception that never reaches the read fails the test instead of
    // hanging it.
    return cv.wait_for(lock, std::chrono::seconds(10), [this] { return entered; });
  }
  void Release() {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    cv.notify_all();
  }
};

// Polls done every 10 ms until it holds or the limit passes; the ten-second default bounds waits
// on other threads' work.
template <class Done>
bool Eventually(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A reception stuck in a read the watchdog cannot end keeps the line busy, so removal is refused,
// closing goes ahead with an error entry, and the stuck executor finishes after the document is
// gone.
TEST_F(VlxDocTest, AbandonedExecutorKeepsTheLineBusyAndSafelyOutlivesTheClosedDocument) {
  StuckRead stuck;
  // Held by every copy of the operations; gone once the last executor has ended.
  auto token = std::make_shared<int>(0);
  // Expires once every copy of the operations capturing token is destroyed, that is once the last
  // executor holding them has ended.
  const std::weak_ptr<int> executorsAlive = token;
  VlxDoc::Setup setup = QuickSetup();
  setup.pause_ = PauseTimes{std::chrono::milliseconds(300), std::chrono::milliseconds(10)};
  // One-second hang and stop limits and a 50 ms cancel grace let the watchdog give up on the stuck
  // read quickly.
  setup.comm_.timing.hangSeconds = 1;
  setup.comm_.timing.stopSeconds = 1;
  setup.comm_.timing.cancelGrace = std::chrono::milliseconds(50);
  setup.comm_.ops.receiveReadings = [&stuck, token](int, std::size_t, VUC&, const SerComm::SerialLogSink&) {
    return stuck.Receive();
  };
  // Both receive operations use the stuck read, and both copies hold the token.
  setup.comm_.ops.receiveSettings = setup.comm_.ops.receiveReadings;
  // Drops the test's own reference, so only the operations keep the token alive.
  token.reset();
  Velmara::Test::LogCapture errors(ErrorLog());
  Result removed;
  {
    VlxDoc doc(std::move(setup));
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.AddInstrument(1, L"K632B1"));
    // Turning reception on starts an exchange whose read blocks in stuck.
    ASSERT_TRUE(doc.ToggleRx());
    ASSERT_TRUE(stuck.WaitEntered());
    // The watchdog logs this once it cannot end the stuck executor.
    ASSERT_TRUE(Eventually([&] { return errors.Text().find(" failed to delete thread!") != std::string::npos; }));

    removed = doc.RemoveInstrument(1);
    // Closes even though the line is still busy, which the error log records.
    doc.CloseNow();
  }
  // Released after the document is destroyed; the executor then finishes without it, and the token
  // must expire.
  stuck.Release();
  const bool ended = Eventually([&] { return executorsAlive.expired(); });

  EXPECT_EQ(removed.Why(), kLineBusyText);
  EXPECT_TRUE(ended);
  EXPECT_NE(errors.Text().find(" Closing: the serial line is still busy; closing anyway"), std::string::npos);
}

// Add and remove refuse an address in use, addresses 0 and 256, an unknown model and an empty
// address, each with its reason, and leave the network and the signal untouched.
TEST_F(VlxDocTest, AddAndRemoveRefuseBadRequests) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.AddInstrument(5, L"K632B1"));
  Received got;
  doc.Connect(std::ref(got));

  EXPECT_EQ(doc.AddInstrument(5, L"K631B5").Why(), L"the address is in use");
  EXPECT_EQ(doc.AddInstrument(0, L"K631B5").Why(), L"not an instrument address");
  EXPECT_EQ(doc.AddInstrument(256, L"K631B5").Why(), L"not an instrument address");
  EXPECT_EQ(doc.AddInstrument(6, L"NOSUCH").Why(), L"not a model of the catalogue");
  EXPECT_EQ(doc.RemoveInstrument(6).Why(), L"no instrument at that address");

  EXPECT_EQ(doc.Addresses(), std::vector<int>{5});
  EXPECT_TRUE(got.signals.empty());
}

TEST_F(VlxDocTest, RightsFollowLoginsAndPasswords) {
  struct Case {
    bool user, sup;
    const wchar_t* pass;
    const wchar_t* passSup;
    bool access, supervisor;
  };
  // Rows read: user logged in, supervisor logged in, user password, supervisor password, then the
  // expected access and supervisor rights. The second row sets only a user password and logs in no
  // one, giving no access but supervisor rights, since that password is empty; the fifth shows a
  // supervisor login also gives access.
  const Case cases[] = {
      {false, false, L"", L"", true, true},       {false, false, L"u", L"", false, true},
      {false, false, L"u", L"s", false, false},   {true, false, L"u", L"s", true, false},
      {false, true, L"u", L"s", true, true},      {false, false, L"", L"s", true, false},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.user << c.sup << ToUtf8(c.pass) << "/" << ToUtf8(c.passSup));
    VlxDoc doc(QuickSetup());
    ASSERT_TRUE(doc.OnNewDocument());
    // An empty old password is accepted, as none was set before; an empty new password leaves the
    // role open.
    ASSERT_TRUE(doc.ChangePassword(Role::User, L"", c.pass, c.pass));
    ASSERT_TRUE(doc.ChangePassword(Role::Supervisor, L"", c.passSup, c.passSup));
    if (c.user) {
      ASSERT_TRUE(doc.LogIn(Role::User, c.pass));
    }
    if (c.sup) {
      ASSERT_TRUE(doc.LogIn(Role::Supervisor, c.passSup));
    }

    EXPECT_EQ(doc.Access(), c.access);
    EXPECT_EQ(doc.SupervisorRights(), c.supervisor);
  }
}

// With no password any text logs in; a change needs the right old password and a matching
// confirmation; afterwards only the exact new password logs in.
TEST_F(VlxDocTest, LoginAndPasswordChangeFollowTheStoredPasswords) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  Received got;
  doc.Connect(std::ref(got));

  const bool openLogin = static_cast<bool>(doc.LogIn(Role::User, L"anything"));  // no password set
  const Result wrongOld = doc.ChangePassword(Role::User, L"x", L"new", L"new");
  const Result badConfirm = doc.ChangePassword(Role::User, L"", L"new", L"other");
  const Result changed = doc.ChangePassword(Role::User, L"", L"new", L"new");
  doc.LogOut(Role::User);
  const bool needs = doc.NeedsPassword(Role::User);
  // Differs from "new" only in case, and is refused.
  const Result wrong = doc.LogIn(Role::User, L"New");
  const bool afterWrong = doc.LoggedIn(Role::User);
  const Result right = doc.LogIn(Role::User, L"new");

  EXPECT_TRUE(openLogin);
  EXPECT_EQ(wrongOld.Why(), L"wrong password");
  EXPECT_EQ(badConfirm.Why(), L"the new password and its confirmation differ");
  EXPECT_TRUE(changed);
  EXPECT_TRUE(needs);
  EXPECT_FALSE(wrong);
  EXPECT_FALSE(afterWrong);
  EXPECT_TRUE(right);
  EXPECT_TRUE(doc.LoggedIn(Role::User));
  EXPECT_TRUE(doc.Modified());  // password commands mark it also when refused
  EXPECT_EQ(got.signals, (std::vector<std::pair<int, DocSignal>>(4, {0, DocSignal::UserLogin})));
}

// Once a user password is set and nobody is logged in, each command below is refused with "no
// access" and leaves the document, the signal and the activity log untouched.
TEST_F(VlxDocTest, CommandsDoNothingWithoutAccess) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.AddInstrument(4, L"K632B1"));
  ASSERT_TRUE(doc.ToggleRx());
  // Setting the password leaves no one logged in, which the refusals below depend on.
  ASSERT_TRUE(doc.ChangePassword(Role::User, L"", L"secret", L"secret"));
  // Saving clears Modified, so the refusals are shown not to set it.
  ASSERT_TRUE(doc.OnSaveDocument(Wide(dir_ / "guarded.vlxd")));
  Received got;
  doc.Connect(std::ref(got));
  Velmara::Test::LogCapture activity(ActivityLog());
  const Node edited = *doc.NodeCopy(4);

  const Result refused[] = {doc.AddInstrument(9, L"K632B1"),
                            doc.RemoveInstrument(4),
                            doc.EditNode(4, edited),
                            doc.SetNetworkOptions(NetOptions{}),
                            doc.ToggleRx(),
                            doc.ToggleTroubleshoot(),
                            doc.ChangeLanguage(1),
                            doc.SetFont(FontKind::Status, ViewFont{}),
                            doc.SetGraphOptions(GraphOptions{}),
                            doc.SetRowsPerColumn(10),
                            doc.ToggleIntervalDisplay(),
                            doc.OnCloseDocument()};  // reception is on

  for (const Result& r : refused) EXPECT_EQ(r.Why(), L"no access");
  EXPECT_TRUE(doc.IsOpen());
  EXPECT_TRUE(got.signals.empty());
  EXPECT_EQ(activity.Text(), "");
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.Addresses(), std::vector<int>{4});
  EXPECT_TRUE(doc.RxEnabled());
  // With access back, closing succeeds although reception is still on.
  ASSERT_TRUE(doc.LogIn(Role::User, L"secret"));
  EXPECT_TRUE(doc.OnCloseDocument());
}

// Option commands store their values, mark the document modified and emit their signals in call
// order; an edit with another model is refused.
TEST_F(VlxDocTest, OptionCommandsStoreMarkModifiedAndSignal) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.AddInstrument(3, L"K632B1"));
  ASSERT_TRUE(doc.OnSaveDocument(Wide(dir_ / "options.vlxd")));
  Received got;
  doc.Connect(std::ref(got));
  ViewFont font;
  font.font_.lfHeight = -17;
  font.colour_ = 0x123456;
  GraphOptions graph;
  graph.gphNFm_.v_ = L"%6.2f";
  NetOptions net;
  net.intNetAlarm_ = 90;
  Node edited = *doc.NodeCopy(3);
  NodeOpt o = edited.Opt();
  o.nm_ = L"Cold room";
  edited.SetOpt(o);
  const bool dhms = doc.IntervalsAsDhms();
  // Read before the changes, to show that setting the Program font leaves the Options font alone.
  const ViewFont optionsFont = doc.Font(FontKind::Options);

  ASSERT_TRUE(doc.SetFont(FontKind::Program, font));
  ASSERT_TRUE(doc.SetFont(FontKind::Graphic, font));
  ASSERT_TRUE(doc.SetGraphOptions(graph));
  ASSERT_TRUE(doc.SetRowsPerColumn(30));
  ASSERT_TRUE(doc.ToggleIntervalDisplay());
  ASSERT_TRUE(doc.SetNetworkOptions(net));
  ASSERT_TRUE(doc.EditNode(3, edited));
  // A node of another model than the one at address 3 is refused.
  const Result wrongModel = doc.EditNode(3, Node(L"K631B5"));

  EXPECT_EQ(doc.Font(FontKind::Program), font);
  EXPECT_EQ(doc.Font(FontKind::Options), optionsFont);
  EXPECT_EQ(doc.Graph().gphNFm_.v_, L"%6.2f");
  EXPECT_EQ(doc.RowsPerColumn(), 30);
  EXPECT_EQ(doc.IntervalsAsDhms(), !dhms);
  EXPECT_EQ(doc.NetworkOptions().intNetAlarm_, 90);
  EXPECT_EQ(doc.NodeOptions(3)->nm_, L"Cold room");
  EXPECT_FALSE(wrongModel);
  EXPECT_TRUE(doc.Modified());
  const std::vector<std::pair<int, DocSignal>> expected = {
      {0, DocSignal::FontProgram},   {0, DocSignal::GraphicOption},   {0, DocSignal::GraphicOption},
      {0, DocSignal::RowsPerColumn}, {0, DocSignal::RowsPerColumn},   {0, DocSignal::IntervalDisplay},
      {3, DocSignal::Edited}};
  EXPECT_EQ(got.signals, expected);
}

// EditNode stores the edited status times, and refuses an edit holding values a load would refuse,
// keeping the whole old node.
TEST_F(VlxDocTest, EditNodeTakesTheNextDueTimesAndRefusesWhatALoadWouldRefuse) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.AddInstrument(3, L"K632B1"));
  Node edited = *doc.NodeCopy(3);
  // A due time taken over by the edit, read back below with load().
  edited.St().gn_ = 1700000000;
  Node tooLong = edited;
  NodeOpt o = tooLong.Opt();
  o.nm_ = L"never stored";
  // One second beyond kMaxIntervalSeconds, which the message below reports with the accepted
  // range.
  o.xs_ = kMaxIntervalSeconds + 1;
  tooLong.SetOpt(o);

  const Result stored = doc.EditNode(3, edited);
  const Result refused = doc.EditNode(3, tooLong);

  EXPECT_TRUE(stored);
  EXPECT_EQ(doc.FindNode(3)->St().gn_.load(), 1700000000);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.Why(), L"instrument 3: xs_ 31622401 outside 0..31622400");
  // The name from the refused edit was not stored either.
  EXPECT_NE(doc.NodeOptions(3)->nm_, L"never stored");
}

// With reception on, GraphsAtOpen lists the instruments with both act_ and vr_ set, in address
// order; with reception off or the document closed it is empty.
TEST_F(VlxDocTest, GraphsAtOpenAreTheActiveInstrumentsWithPlotUpdateWhileReceptionIsOn) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  struct Entry {
    int address;
    bool act, vr;
  };
  // Added as 12, 5, 9, 3: only 12 and 3 have both flags, and they come back as {3, 12}.
  for (const Entry& e : {Entry{12, true, true}, Entry{5, true, false}, Entry{9, false, true}, Entry{3, true, true}}) {
    ASSERT_TRUE(doc.AddInstrument(e.address, L"K632B1"));
    Node edited = *doc.NodeCopy(e.address);
    NodeOpt o = edited.Opt();
    o.act_ = e.act;
    o.vr_ = e.vr;
    edited.SetOpt(o);
    ASSERT_TRUE(doc.EditNode(e.address, edited));
  }
  // Reception is switched off first, without assuming its starting state.
  if (doc.RxEnabled()) {
    ASSERT_TRUE(doc.ToggleRx());
  }

  const std::vector<int> off = doc.GraphsAtOpen();
  ASSERT_TRUE(doc.ToggleRx());
  const std::vector<int> on = doc.GraphsAtOpen();
  doc.CloseNow();

  EXPECT_TRUE(off.empty());
  EXPECT_EQ(on, (std::vector<int>{3, 12}));
  EXPECT_TRUE(doc.GraphsAtOpen().empty());  // closed
}

// Sending settings checks the rights itself; reading needs none; a closed document queues
// nothing.
TEST_F(VlxDocTest, InstrumentOperationsQueueWithTheirRights) {
  VlxDoc doc(QuickSetup());
  // Refused while no document is open.
  const Result closedRead = doc.RequestReception(4, false);
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.AddInstrument(4, L"K632B1"));
  ASSERT_TRUE(doc.ChangePassword(Role::User, L"", L"pw", L"pw"));
  // Logging out with a password set leaves no access.
  doc.LogOut(Role::User);

  const Result readWithout = doc.RequestReception(4, true);
  // Refused without access, although the read above was queued.
  const Result sendWithout = doc.SendSettings(4, *doc.LatestValues(4));
  ASSERT_TRUE(doc.LogIn(Role::User, L"pw"));
  const Result sendWith = doc.SendSettings(4, *doc.LatestValues(4));

  EXPECT_FALSE(closedRead);
  EXPECT_TRUE(readWithout);
  EXPECT_FALSE(sendWithout);
  EXPECT_EQ(sendWithout.Why(), L"no access");
  EXPECT_TRUE(sendWith);
}

// Closing is refused only while periodic reception is on without access.
TEST_F(VlxDocTest, MayCloseUnlessReceptionRunsWithoutAccess) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  // Makes sure reception is on, without assuming its starting state.
  if (!doc.RxEnabled()) {
    ASSERT_TRUE(doc.ToggleRx());
  }
  const bool withAccess = static_cast<bool>(doc.MayClose());
  ASSERT_TRUE(doc.ChangePassword(Role::User, L"", L"pw", L"pw"));
  doc.LogOut(Role::User);
  // Reception on and no access: closing is refused, and OnCloseDocument follows the same rule.
  const Result rxWithout = doc.MayClose();
  const Result closeRefused = doc.OnCloseDocument();
  ASSERT_TRUE(doc.LogIn(Role::User, L"pw"));
  // Switches reception off while access is held; after logging out again, closing is allowed.
  ASSERT_TRUE(doc.ToggleRx());
  doc.LogOut(Role::User);
  const bool quietWithout = static_cast<bool>(doc.MayClose());

  EXPECT_TRUE(withAccess);
  EXPECT_FALSE(rxWithout);
  EXPECT_EQ(rxWithout.Why(), L"no access");
  EXPECT_FALSE(closeRefused);
  EXPECT_TRUE(doc.IsOpen());
  EXPECT_TRUE(quietWithout);
}

// Busy covers an operation that runs and those queued behind it, and clears after them.
TEST_F(VlxDocTest, BusyWhileInstrumentOperationsRunOrWait) {
  VlxDoc doc(QuickSetup());
  // A closed document reports not busy.
  const bool closedBusy = doc.Busy();
  ASSERT_TRUE(doc.OnNewDocument());
  std::promise<void> release;
  std::atomic<bool> started{false};
  ASSERT_TRUE(VlxDocInside::PostNetworkCommand(doc, [&started, done = release.get_future().share()] {
    started = true;
    done.wait();
  }));
  // Queued behind the blocking command, so Busy must cover it as well as the running one.
  ASSERT_TRUE(VlxDocInside::PostNetworkCommand(doc, [] {}));
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  const bool whileRunning = doc.Busy();
  release.set_value();
  bool cleared = false;
  // Polls for up to 1000 × 5 ms, about five seconds, for both commands to finish.
  for (int i = 0; i < 1000 && !cleared; ++i) {
    cleared = !doc.Busy();
    if (!cleared) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  EXPECT_FALSE(closedBusy);
  EXPECT_TRUE(whileRunning);
  EXPECT_TRUE(cleared);
}

// Reception and language switches log and signal their new state; an unknown language is refused.
TEST_F(VlxDocTest, SwitchesLogAndSignalTheirNewState) {
  VlxDoc doc(QuickSetup());
  ASSERT_TRUE(doc.OnNewDocument());
  Received got;
  doc.Connect(std::ref(got));
  Velmara::Test::LogCapture activity(ActivityLog());
  const int before = CurrentLanguage();

  ASSERT_TRUE(doc.ToggleRx());
  const bool rxOn = doc.RxEnabled();
  ASSERT_TRUE(doc.ToggleRx());
  ASSERT_TRUE(doc.ChangeLanguage(1));
  const int language = CurrentLanguage();
  // Language 2 is refused.
  const bool badLanguage = doc.ChangeLanguage(2).ok();
  // Restores the process-wide language for the tests that follow.
  SetCurrentLanguage(before);

  EXPECT_TRUE(rxOn);
  EXPECT_FALSE(doc.RxEnabled());
  EXPECT_EQ(language, 1);
  EXPECT_EQ(doc.Language(), 1);
  EXPECT_FALSE(badLanguage);
  const std::vector<std::pair<int, DocSignal>> expected = {
      {0, DocSignal::RxSwitched}, {0, DocSignal::RxSwitched}, {0, DocSignal::Language}};
  EXPECT_EQ(got.signals, expected);
  const std::string log = activity.Text();
  const auto on = log.find(" Rx enable set to on");
  EXPECT_NE(on, std::string::npos);
  // The off entry must come after the on entry.
  EXPECT_NE(log.find(" Rx enable set to off", on), std::string::npos);
  EXPECT_EQ(log.front(), '\n');
}

}  // namespace
}  // namespace Velmara
