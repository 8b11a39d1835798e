/*
 * Tests InstrNetOpt's default options, what its switches return, the flags the communication
 * thread sets and the caller reads across threads, and what SwapStored moves.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestCatalogue.hpp"
#include "network/InstrNetOpt.hpp"

namespace Velmara {
namespace {

TEST(InstrNetOpt, StartsWithTheDefaultOptions) {
  const InstrNetOpt net;

  const NetOptions o = net.Options();

  EXPECT_FALSE(o.rxEn_);
  EXPECT_EQ(o.periodicBroadcastEn_, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(o.periodicBroadcastInt_, (std::array<int, 3>{60, 60, 60}));
  EXPECT_EQ(o.periodicBroadcastAddr_, (std::array<int, 3>{1, 1, 1}));
  EXPECT_TRUE(o.onNetAlarm_);
  EXPECT_EQ(o.intNetAlarm_, 300);
  EXPECT_FALSE(net.Troubleshoot() || net.CommBusy() || net.CommHeartbeat());
  EXPECT_EQ(net.BroadcastNext(), (std::array<long long, 3>{0, 0, 0}));
}

TEST(InstrNetOpt, SwitchesReportTheirPreviousOrNewState) {
  InstrNetOpt net;

  // SetRxEn returns the previous state: false on the first call, true once the flag is already
  // set.
  EXPECT_FALSE(net.SetRxEn(true));
  EXPECT_TRUE(net.SetRxEn(true));
  EXPECT_TRUE(net.Options().rxEn_);
  // ToggleTroubleshoot instead returns the new state.
  EXPECT_TRUE(net.ToggleTroubleshoot());
  EXPECT_FALSE(net.ToggleTroubleshoot());
  EXPECT_FALSE(net.PostCommand([] {}));
}

TEST(InstrNetOpt, CommunicationFlagsCrossThreads) {
  InstrNetOpt net;

  std::thread comm([&] {
    net.SetCommBusy(true);
    net.SetBroadcastNext({10, 20, 30});
    net.SetCommHeartbeat(true);
    net.SetCommBusy(false);
  });
  while (!net.CommHeartbeat()) std::this_thread::yield();
  comm.join();

  // TakeCommHeartbeat reads and clears the flag, so a second take returns false.
  EXPECT_TRUE(net.TakeCommHeartbeat());
  EXPECT_FALSE(net.TakeCommHeartbeat());
  EXPECT_FALSE(net.CommBusy());
  EXPECT_EQ(net.BroadcastNext(), (std::array<long long, 3>{10, 20, 30}));
}

TEST(InstrNetOpt, SwapStoredExchangesOptionsAndNetworkOnly) {
  Velmara::Test::UseTestCatalogue();
  InstrNetOpt live, loaded;
  NetOptions o = loaded.Options();
  o.intNetAlarm_ = 77;
  loaded.SetOptions(o);
  loaded.Map().InsertNew(5, Node(L"K632B1"));
  live.ToggleTroubleshoot();

  // Options and the node map move across, but the troubleshoot switch stays with live, and loaded
  // ends with an empty map.
  live.SwapStored(loaded);

  EXPECT_EQ(live.Options().intNetAlarm_, 77);
  EXPECT_TRUE(live.Map().IsPresent(5));
  EXPECT_EQ(loaded.Map().Size(), 0u);
  EXPECT_TRUE(live.Troubleshoot());
}

}  // namespace
}  // namespace Velmara
