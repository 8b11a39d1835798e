/*
 * Drives NetworkTick and the plot steps through a FakeDoc whose alarm and signal queues the tests
 * drain. The fixture enables periodic reception and adds nodes of the alarm model with a chosen
 * link state. Add returns the node stored in the network map, so tests change its alarm value or
 * link between ticks. The tests cover alarms raised once per code change and at most one per tick,
 * and a debounced blackout that holds back lost-link alarms. They also cover the test alarm, plot
 * print and update timing, and the all-links-failing flag.
 */
#include <gtest/gtest.h>

#include "CommFakes.hpp"
#include "TestCatalogue.hpp"
#include "network/Alarms.hpp"

namespace Velmara {
namespace {

using Velmara::Test::FakeDoc;
using Signal = FakeDoc::Signal;

class AlarmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Velmara::Test::UseTestCatalogue();
    // With reception off, no instrument or link alarm is sent, as a later test shows.
    doc_.net_.SetRxEn(true);
  }

  // InsertNew stores a copy of the node, so the returned reference is to the stored node that the
  // tick reads.
  Node& Add(int address, const std::wstring& name, InstrLink link) {
    Node node(Velmara::Test::AlarmModel());
    NodeOpt o;
    o.nm_ = name;
    node.SetOpt(o);
    node.St().link_ = link;
    doc_.net_.Map().InsertNew(address, node);
    return doc_.net_.Map().GetPresent(address);
  }
  void Tick(std::time_t now) { NetworkTick(doc_.ctx_, now); }
  static AlarmCall Call(bool on, int type, int address, std::wstring name, int code, std::wstring text) {
    // The seventh field is the fixed folder text that every expected call shares.
    return {on, type, address, std::move(name), code, std::move(text), "doc-folder"};
  }

  FakeDoc doc_;
};

TEST_F(AlarmsTest, InstrumentAlarmIsSentOncePerCodeChangeAndItsEndNamesTheCode) {
  Node& room = Add(7, L"cold room 2", LS_yes_link);

  Velmara::Test::SetAlarmValue(room, 5);
  Tick(100);
  // The second tick sees the same code 5, so no second alarm is raised.
  Tick(101);
  Velmara::Test::SetAlarmValue(room, 0);
  Tick(102);

  EXPECT_EQ(doc_.TakeAlarms(), (std::vector<AlarmCall>{Call(true, 0, 7, L"cold room 2", 5, L"alarm 5"),
                                                       Call(false, 0, 7, L"cold room 2", 5, L"alarm 5")}));
}

TEST_F(AlarmsTest, AtMostOneInstrumentAlarmPerTickAndOnlyWithALink) {
  Velmara::Test::SetAlarmValue(Add(1, L"a", LS_yes_link), 2);
  Velmara::Test::SetAlarmValue(Add(2, L"b", LS_int_link), 3);
  Velmara::Test::SetAlarmValue(Add(3, L"c", LS_yes_link), 4);

  // Address 2 has only an intermittent link, so it gets no alarm. Address 1 is sent on this tick
  // and address 3 waits for the next one.
  Tick(100);
  EXPECT_EQ(doc_.TakeAlarms(), (std::vector<AlarmCall>{Call(true, 0, 1, L"a", 2, L"alarm 2")}));
  Tick(101);

  EXPECT_EQ(doc_.TakeAlarms(), (std::vector<AlarmCall>{Call(true, 0, 3, L"c", 4, L"alarm 4")}));
}

TEST_F(AlarmsTest, BlackoutIsDebouncedAndHoldsBackLostLinkAlarmsUntilItEnds) {
  NetOptions o = doc_.net_.Options();
  // With a 60 s debounce, ticks from 1000 to 1059 raise nothing. The type-2 blackout alarm is the
  // one call taken after the tick at 1061.
  o.intNetAlarm_ = 60;
  doc_.net_.SetOptions(o);
  Node& a = Add(1, L"a", LS_int_link);
  Node& b = Add(2, L"b", LS_int_link);
  Node& c = Add(3, L"c", LS_not_yet);

  Tick(1000);
  Tick(1059);
  EXPECT_TRUE(doc_.TakeAlarms().empty());
  Tick(1060);
  a.St().link_ = LS_lost_link;
  c.St().link_ = LS_no_link;
  Tick(1061);
  EXPECT_EQ(doc_.TakeAlarms(), (std::vector<AlarmCall>{Call(true, 2, 0, L"", 0, L"")}));
  b.St().link_ = LS_yes_link;
  Tick(1062);
  Tick(1063);
  Tick(1064);

  // Once b's link is back the blackout ends. Then the lost-link alarms for a and c follow, one per
  // tick, over the next ticks.
  EXPECT_EQ(doc_.TakeAlarms(), (std::vector<AlarmCall>{Call(false, 2, 0, L"", 0, L""),
                                                       Call(true, 1, 1, L"a", 0, L"alarm 0"),
                                                       Call(true, 1, 3, L"c", 0, L"alarm 0")}));
}

TEST_F(AlarmsTest, LostLinkAlarmFollowsItsSwitchesAndEndsWhenTheLinkIsBack) {
  struct Case {
    const char* what;
    bool onNetAlarm, actOnLinkAlarm;
    std::size_t alarms;
  };
  const Case cases[] = {
      {"blackout still debouncing: lost link raised then ended", true, true, 2},
      {"blackout alarm off: lost link raised then ended", false, true, 2},
      {"link alarm off: nothing", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDoc doc;
    doc.net_.SetRxEn(true);
    NetOptions o;
    o.rxEn_ = true;
    o.onNetAlarm_ = c.onNetAlarm;
    // A one-hour debounce keeps any blackout pending through both ticks, so only actOnLinkAlarm_
    // decides the count.
    o.intNetAlarm_ = 3600;
    doc.net_.SetOptions(o);
    Node node(Velmara::Test::AlarmModel());
    NodeOpt no;
    no.actOnLinkAlarm_ = c.actOnLinkAlarm;
    node.SetOpt(no);
    node.St().link_ = LS_lost_link;
    doc.net_.Map().InsertNew(9, node);

    NetworkTick(doc.ctx_, 100);
    doc.net_.Map().GetPresent(9).St().link_ = LS_yes_link;
    // The link is back at 101, so each raised lost-link alarm is followed by its end, giving two
    // calls.
    NetworkTick(doc.ctx_, 101);

    EXPECT_EQ(doc.TakeAlarms().size(), c.alarms);
  }
}

TEST_F(AlarmsTest, NoInstrumentOrLinkAlarmWhilePeriodicReceptionIsOff) {
  Velmara::Test::SetAlarmValue(Add(1, L"a", LS_yes_link), 2);
  Add(2, L"b", LS_lost_link);
  doc_.net_.SetRxEn(false);

  Tick(100);

  EXPECT_TRUE(doc_.TakeAlarms().empty());
}

TEST_F(AlarmsTest, TestAlarmSendsTheFixedTestValues) {
  TestAlarm(doc_.ctx_);

  EXPECT_EQ(doc_.TakeAlarms(), (std::vector<AlarmCall>{Call(true, 0, 0, L"test room", 0, L"test alarm")}));
}

TEST_F(AlarmsTest, PlotPrintCoversThePeriodBeforeThePreviousDueTime) {
  Node& node = Add(4, L"a", LS_yes_link);
  NodeOpt o = node.Opt();
  o.pr_ = true;
  // Printing is due once the tick passes pn_. It prints the ps_ seconds before pn_, here from
  // 2000000 − 604800 to 2000000, and then moves pn_ on to 2604800.
  o.ps_ = 604800;
  node.SetOpt(o);
  node.St().pn_ = 2000000;
  std::vector<std::array<long, 3>> printed;
  int modified = 0;
  doc_.net_.CommSt().printPlot_ = [&](int address, std::time_t from, std::time_t to) {
    printed.push_back({address, from, to});
  };
  doc_.net_.CommSt().markModified_ = [&] { ++modified; };

  Tick(2000001);
  // The second tick is before the new due time, so no second print, mark or signal follows.
  Tick(2000002);

  EXPECT_EQ(node.St().pn_.load(), 2604800);
  EXPECT_EQ(printed, (std::vector<std::array<long, 3>>{{4, 2000000 - 604800, 2000000}}));
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(doc_.TakeSignals(), (std::vector<Signal>{{4, DocSignal::PlotPrinted}}));
}

TEST_F(AlarmsTest, PlotUpdateIsDueOnItsGridAndSignalsTheWholeDocument) {
  Node& node = Add(4, L"a", LS_yes_link);
  NodeOpt o = node.Opt();
  o.vr_ = true;
  node.SetOpt(o);
  node.St().vn_ = 1000;

  // vn_ is 1000, so 1001 is past due. The step runs and moves vn_ to 1300, which leaves 1002 not
  // due.
  EXPECT_TRUE(PlotUpdateStep(doc_.ctx_, 4, 1001));
  EXPECT_FALSE(PlotUpdateStep(doc_.ctx_, 4, 1002));

  EXPECT_EQ(node.St().vn_.load(), 1300);
  // The update signal carries address 0, meaning the whole document rather than one instrument.
  EXPECT_EQ(doc_.TakeSignals(), (std::vector<Signal>{{0, DocSignal::PlotUpdate}}));
}

TEST_F(AlarmsTest, WatchdogLearnsFromTheTickWhetherEveryActiveLinkFails) {
  Add(1, L"a", LS_lost_link);
  Node& b = Add(2, L"b", LS_to_check);

  Tick(100);
  // A node in LS_to_check keeps the flag false. Once it is LS_not_yet as well, every link counts
  // as failing and the flag turns true.
  EXPECT_FALSE(doc_.net_.CommSt().allFailing_.load());
  b.St().link_ = LS_not_yet;
  Tick(101);

  EXPECT_TRUE(doc_.net_.CommSt().allFailing_.load());
}

}  // namespace
}  // namespace Velmara
