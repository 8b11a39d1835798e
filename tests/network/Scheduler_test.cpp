#include <gtest/gtest.h>

#include <ctime>
#include <limits>

#include "CommFakes.hpp"
#include "LogCapture.hpp"
#include "TestCatalogue.hpp"
#include "network/CommCounters.hpp"
#include "network/Scheduler.hpp"

namespace Velmara {
namespace {

using Velmara::Test::FakeDoc;
using Velmara::Test::FakeOps;
using Call = FakeOps::Call;
using Signal = FakeDoc::Signal;

constexpr long kLongMax = std::numeric_limits<long>::max();
constexpr long kLongMin = std::numeric_limits<long>::min();

TEST(Scheduler, DueTestAndAdvanceRuleKeepTheGrid) {
  struct Case {
    bool act, enabled;
    long interval, next;
    std::time_t now;
    bool due;
    long advanced;
    bool farAhead;
  };
  const Case cases[] = {
      {true, true, 30, 100, 165, true, 190, false},      // missed periods are skipped
      {true, true, 30, 100, 130, true, 130, false},      // exactly on the grid
      {true, true, 30, 100, 100, false, 100, false},     // not strictly earlier
      {false, true, 30, 100, 165, false, 190, false},    // inactive node
      {true, false, 30, 100, 165, false, 190, false},    // task disabled
      {true, true, 0, 100, 165, false, 100, false},      // no usable interval: never due
      {true, true, 300, 0, 1000000, true, 1000200, false},  // a week switched off
      {true, true, 30, 400, 165, false, 190, true},      // far ahead: back onto the nearest point
      {true, true, 30, 195, 165, false, 165, true},      // exactly one interval ahead
      {true, true, 30, 194, 165, false, 194, false},     // within the coming interval: stays
      // Damaged values: the arithmetic neither overflows nor makes the task due every pass.
      {true, true, kLongMax, 100, 1700000000, true, kLongMax, false},
      {true, true, kLongMax - 1, kLongMin, 1700000000, true, kLongMax - 3, false},
      {true, true, 30, kLongMin, 1700000000, true, 1700000000 + 2, false},
      {true, true, 30, kLongMax, 1700000000, false, 1700000000 + 17, true},
      {true, true, 1000000007, kLongMax, 1700000000, false, 2291172017, true},
      {true, true, 30, kLongMax, -1700000000, false, -1700000000 + 27, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);

    EXPECT_EQ(DueNow(c.act, c.enabled, c.interval, c.next, c.now), c.due);
    EXPECT_EQ(Advance(c.next, c.interval, c.now), c.advanced);
    EXPECT_EQ(FarAhead(c.next, c.interval, c.now), c.farAhead);
  }
}

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override { Velmara::Test::UseTestCatalogue(); }

  // A node with only the readings reception on, at xs_ = 30 and xn_ = 100.
  Node& AddReadingsNode(int address) {
    Node node(L"K632B1");
    NodeOpt o;
    o.yr_ = o.gr_ = o.hr_ = false;
    o.xt_ = false;
    node.SetOpt(o);
    node.St().xn_ = 100;
    doc_.net_.Map().InsertNew(address, node);
    return doc_.net_.Map().GetPresent(address);
  }

  bool Step(bool first = false) {
    return scheduler_.Step(doc_.net_, post_, doc_.ctx_.conn_, first,
                           "folder", {});
  }

  FakeDoc doc_;
  FakeOps ops_;
  std::time_t now_ = 165;
  Scheduler scheduler_{ops_.Ops(), [this] { return now_; }};
  Scheduler::Poster post_ = [this](std::function<void()> job) {
    doc_.ctx_.conn_.post_(std::move(job));
    return true;
  };
};

TEST_F(SchedulerTest, DueReceptionAdvancesOnceAndIsNotRepeated) {
  Node& node = AddReadingsNode(4);

  EXPECT_TRUE(Step(true));
  EXPECT_EQ(node.St().xn_.load(), 190);
  now_ = 170;
  EXPECT_FALSE(Step());

  EXPECT_EQ(ops_.TakeCalls(), (std::vector<Call>{{4, true}}));
}

TEST_F(SchedulerTest, OneNodePerStepThenTheCursorReturnsToTheFirst) {
  AddReadingsNode(2);
  AddReadingsNode(9);

  EXPECT_TRUE(Step(true));
  EXPECT_EQ(ops_.TakeCalls(), (std::vector<Call>{{2, true}}));
  EXPECT_TRUE(Step());
  EXPECT_EQ(ops_.TakeCalls(), (std::vector<Call>{{9, true}}));
  EXPECT_FALSE(Step());
  now_ = 200;
  EXPECT_TRUE(Step());

  EXPECT_EQ(ops_.TakeCalls(), (std::vector<Call>{{2, true}}));
}

TEST_F(SchedulerTest, StartUpTaskRetriesOnEveryPassUntilItSucceeds) {
  Node& node = AddReadingsNode(5);
  NodeOpt o = node.Opt();
  o.xt_ = true;
  o.xs_ = 86400;
  node.SetOpt(o);
  node.St().xn_ = 1000;  // far from due
  ops_.Fail(5);

  EXPECT_TRUE(Step(true));
  doc_.RunJobs();
  EXPECT_TRUE(Step(true));
  doc_.RunJobs();
  ops_.Heal();
  EXPECT_TRUE(Step(true));
  doc_.RunJobs();
  EXPECT_FALSE(Step(true));

  EXPECT_EQ(ops_.TakeCalls().size(), 3u);
  EXPECT_EQ(node.St().xn_.load(), 1000);  // a start-up task advances nothing
  EXPECT_TRUE(node.ReadingsValid());
}

TEST_F(SchedulerTest, RegistrationAdvancesTheReceptionAndWritesTheMasterLogOnSuccessOnly) {
  Node node(L"K632B1");
  NodeOpt o;
  o.yr_ = o.hr_ = false;
  node.SetOpt(o);
  doc_.net_.Map().InsertNew(3, node);
  Node& n = doc_.net_.Map().GetPresent(3);
  now_ = 1000;

  EXPECT_TRUE(Step(true));
  doc_.RunJobs();
  EXPECT_EQ(n.St().gn_.load(), 1200);  // 0 + 300 * ceil(1000 / 300)
  EXPECT_EQ(n.St().xn_.load(), 1020);  // 0 + 30 * ceil(1000 / 30)
  ops_.Fail(3);
  now_ = 1300;
  EXPECT_TRUE(Step(true));
  doc_.RunJobs();

  EXPECT_EQ(ops_.TakeCalls(), (std::vector<Call>{{3, true}, {3, true}}));
  EXPECT_EQ(ops_.MasterLog(), (std::vector<Call>{{3, true}}));
  EXPECT_EQ(doc_.TakeSignals(), (std::vector<Signal>{{3, DocSignal::RgOk}, {3, DocSignal::RgKo}}));
}

TEST_F(SchedulerTest, ResultJobsMoveTheLinkAndSignalEachTask) {
  struct Case {
    const char* what;
    bool settings, registration, ok;
    InstrLink link;
    DocSignal signal;
  };
  const Case cases[] = {
      {"readings ok", false, false, true, LS_yes_link, DocSignal::RxOk},
      {"readings ko", false, false, false, LS_not_yet, DocSignal::RxKo},
      {"settings ok", true, false, true, LS_yes_link, DocSignal::RyOk},
      {"settings ko", true, false, false, LS_not_yet, DocSignal::RyKo},
      {"readings registered", false, true, true, LS_yes_link, DocSignal::RgOk},
      {"settings registration failed", true, true, false, LS_not_yet, DocSignal::RhKo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.net_.Map().Clear();
    Node node(L"K631B5");
    NodeOpt o;
    o.xr_ = o.gr_ = !c.settings;
    o.yr_ = o.hr_ = c.settings;
    if (!c.registration) o.gr_ = o.hr_ = false;
    node.SetOpt(o);
    doc_.net_.Map().InsertNew(6, node);
    if (!c.ok) ops_.Fail(6);

    EXPECT_TRUE(Step(true));
    doc_.RunJobs();

    const Node& n = doc_.net_.Map().GetPresent(6);
    EXPECT_EQ(n.St().link_, c.link);
    EXPECT_EQ(c.settings ? n.SettingsValid() : n.ReadingsValid(), c.ok);
    EXPECT_EQ(doc_.TakeSignals(), (std::vector<Signal>{{6, c.signal}}));
    ops_.Heal();
  }
}

TEST_F(SchedulerTest, FallingBehindTheIntervalsWarnsInTheActivityLogOnceAMinute) {
  AddReadingsNode(4);  // xs_ = 30, xn_ = 100
  Velmara::Test::LogCapture activity(ActivityLog());
  struct Pass {
    std::time_t now;
    bool warned;
  };
  // 165: long past after an open, no warning; 200: 10 s late, within the interval; 290:
  // 70 s late; 345: 35 s late but within the minute after that warning; 460: 90 s late.
  const Pass passes[] = {{165, false}, {200, false}, {290, true}, {345, false}, {460, true}};

  for (const Pass& p : passes) {
    SCOPED_TRACE(p.now);
    activity.Clear();
    now_ = p.now;

    EXPECT_TRUE(Step(true));

    EXPECT_EQ(activity.Text().find(" Scheduler behind: instrument nr. 4 served ") != std::string::npos, p.warned)
        << activity.Text();
  }
}

// Due times the scheduler did not set (a node added, times reset or set by an edit) are no
// lateness of the line, however far back they lie; its own due times are.
TEST_F(SchedulerTest, OnlyLatenessAgainstADueTimeItWaitedForWarns) {
  Velmara::Test::LogCapture activity(ActivityLog());
  struct Change {
    const char* what;
    int address;  // the node whose next time the change sets; 0 for none
    long next;
    std::time_t now;  // of the pass after the change
    bool warned;
    std::time_t stepBack = 0;  // the clock of a pass in between, when set
  };
  // Node 4 is served at 165 (next 190, xs_ = 30); then the change, then a pass.
  const Change changes[] = {
      {"a new node", 5, 0, 200, false},
      {"times reset by an edit", 4, 0, 200, false},
      {"a time set by the user, long past", 4, 50, 200, false},
      {"the scheduler's own time, 70 s late", 0, 0, 260, true},
      {"a time pulled back after the clock stepped back, served on time", 0, 0, 101, false, 100},
      {"a time pulled back after the clock stepped back, 70 s late", 0, 0, 170, true, 100},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    doc_.net_.Map().Clear();
    AddReadingsNode(4);
    Scheduler scheduler{ops_.Ops(), [this] { return now_; }};
    now_ = 165;
    EXPECT_TRUE(scheduler.Step(doc_.net_, post_, doc_.ctx_.conn_, true, "folder", {}));
    if (c.address == 5) AddReadingsNode(5);
    if (c.address != 0) doc_.net_.Map().GetPresent(c.address).St().xn_ = c.next;
    if (c.stepBack != 0) {
      now_ = c.stepBack;
      EXPECT_FALSE(scheduler.Step(doc_.net_, post_, doc_.ctx_.conn_, true, "folder", {}));
    }
    activity.Clear();
    now_ = c.now;
    const std::uint64_t lateBefore = TheCommCounters().lateTasks_.load();

    while (scheduler.Step(doc_.net_, post_, doc_.ctx_.conn_, true, "folder", {})) doc_.RunJobs();

    EXPECT_EQ(activity.Text().find(" Scheduler behind: ") != std::string::npos, c.warned) << activity.Text();
    EXPECT_EQ(TheCommCounters().lateTasks_.load() - lateBefore, c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(TheCommCounters().lastLateness_.load(), 70);
    }
  }
}

// A next time that an interval since shortened or a clock since stepped back left one
// interval or more ahead rejoins its grid at the nearest point from now; a clock stepped
// forward serves a task once and skips the periods it missed.
TEST_F(SchedulerTest, ReceptionsFollowAShortenedIntervalAndClockStepsBothWays) {
  struct Case {
    const char* what;
    bool settings;      // the settings reception, else the readings reception
    bool registration;  // its registration is on too, and due
    long interval;
    long next;  // the reception's next time before the step
    std::time_t now;
    bool ran;
    long realigned;  // the reception's next time after the step
  };
  const Case cases[] = {
      {"readings interval shortened from an hour to 30 s", false, false, 30, 1000 + 3600, 1010, false, 1030},
      {"settings interval shortened from a day to a minute", true, false, 60, 1000 + 86400, 1010, false, 1060},
      {"clock stepped back an hour", false, false, 30, 5000, 1390, false, 1400},
      {"clock stepped back an hour, settings", true, false, 30, 5000, 1390, false, 1400},
      {"clock stepped back, the readings registration pulls its reception", false, true, 30, 5000, 1390, true, 1400},
      {"clock stepped back, the settings registration pulls its reception", true, true, 30, 5000, 1390, true, 1400},
      {"clock stepped forward an hour", false, false, 30, 5000, 8605, true, 8630},
      {"clock stepped forward an hour, settings", true, false, 30, 5000, 8605, true, 8630},
      {"within the coming interval: stays", false, false, 30, 1020, 1000, false, 1020},
      {"exactly one interval ahead: due from now", true, false, 30, 1030, 1000, false, 1000},
  };
  Velmara::Test::LogCapture activity(ActivityLog());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.net_.Map().Clear();
    ops_.TakeCalls();
    Node node(L"K632B1");
    NodeOpt o;
    o.xr_ = !c.settings;
    o.yr_ = c.settings;
    o.gr_ = c.registration && !c.settings;
    o.hr_ = c.registration && c.settings;
    o.xt_ = o.yt_ = o.gt_ = o.ht_ = false;
    (c.settings ? o.ys_ : o.xs_) = c.interval;
    o.gs_ = o.hs_ = 300;
    node.SetOpt(o);
    (c.settings ? node.St().yn_ : node.St().xn_) = c.next;
    node.St().gn_ = node.St().hn_ = 0;
    doc_.net_.Map().InsertNew(4, node);
    const auto& next = c.settings ? doc_.net_.Map().GetPresent(4).St().yn_ : doc_.net_.Map().GetPresent(4).St().xn_;
    Scheduler scheduler{ops_.Ops(), [this] { return now_; }};
    activity.Clear();

    now_ = c.now;
    const bool ran = scheduler.Step(doc_.net_, post_, doc_.ctx_.conn_, true, "folder", {});
    const long realigned = next.load();
    now_ = realigned + 1;
    const bool ranOnItsGrid = scheduler.Step(doc_.net_, post_, doc_.ctx_.conn_, true, "folder", {});
    doc_.RunJobs();

    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(realigned, c.realigned);
    EXPECT_TRUE(ranOnItsGrid);
    EXPECT_EQ(ops_.TakeCalls(), std::vector<Call>(c.ran ? 2 : 1, Call{4, !c.settings}));
    EXPECT_EQ(activity.Text().find(" Scheduler behind: "), std::string::npos) << activity.Text();
  }
}

TEST_F(SchedulerTest, ResultOfARemovedNodeIsDropped) {
  AddReadingsNode(8);

  EXPECT_TRUE(Step(true));
  doc_.net_.Map().ErasePresent(8);
  doc_.RunJobs();

  EXPECT_TRUE(doc_.TakeSignals().empty());
}

TEST_F(SchedulerTest, BroadcastsFollowTheirOwnIntervalFromTheRequest) {
  NetOptions o;
  o.periodicBroadcastEn_ = {true, false, true};
  o.periodicBroadcastInt_ = {60, 60, 10};
  o.periodicBroadcastAddr_ = {4, 5, 6};
  doc_.net_.SetOptions(o);
  std::vector<int> asked;
  CommOps ops;
  ops.broadcasts = [&](const SerComm::PressureSlots& slots, SerComm::PressureDueTimes& due,
                       const SerComm::SerialLogSink&) {
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (slots[i].enabled && due[i] < 500) {
        asked.push_back(slots[i].address);
        due[i] = 500 + slots[i].periodSeconds;
      }
  };
  Scheduler scheduler(ops, [] { return std::time_t{500}; });

  scheduler.Broadcasts(doc_.net_, {});
  scheduler.Broadcasts(doc_.net_, {});

  EXPECT_EQ(asked, (std::vector<int>{4, 6}));
  EXPECT_EQ(doc_.net_.BroadcastNext(), (std::array<long long, 3>{560, 0, 510}));
}

}  // namespace
}  // namespace Velmara
