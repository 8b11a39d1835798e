#include <gtest/gtest.h>

#include "LogCapture.hpp"
#include "document/CommPause.hpp"

namespace Velmara {
namespace {

constexpr PauseTimes kShort{std::chrono::milliseconds(200), std::chrono::milliseconds(5)};

TEST(CommPause, WaitsForTheCommunicationSideRunningJobsMeanwhile) {
  CommFlags flags;
  int busyLooks = 3;
  int jobRuns = 0;
  bool pausedWhileWaiting = false;
  auto active = [&] { return busyLooks-- > 0; };
  auto run = [&] {
    ++jobRuns;
    pausedWhileWaiting = flags.paused_.load();
  };

  bool idle = false;
  bool pausedInside = false;
  {
    CommPause pause(flags, active, run, kShort);
    idle = pause.Idle();
    pausedInside = flags.paused_.load();
  }

  EXPECT_TRUE(idle);
  EXPECT_TRUE(pausedInside);
  EXPECT_TRUE(pausedWhileWaiting);
  EXPECT_EQ(jobRuns, 4);  // after each of three waits, then once more
  EXPECT_FALSE(flags.paused_.load());
}

TEST(CommPause, GivesUpAfterTheLimitAndSaysSo) {
  CommFlags flags;
  Velmara::Test::LogCapture errors(ErrorLog());
  int jobRuns = 0;

  bool idle = true;
  {
    CommPause pause(flags, [] { return true; }, [&] { ++jobRuns; }, kShort);
    idle = pause.Idle();
  }

  EXPECT_FALSE(idle);
  EXPECT_GT(jobRuns, 1);
  EXPECT_NE(errors.Text().find("still busy"), std::string::npos);
  EXPECT_FALSE(flags.paused_.load());
}

TEST(CommPause, InnerPauseKeepsTheOuterOne) {
  CommFlags flags;
  auto idle = [] { return false; };
  auto none = [] {};

  CommPause outer(flags, idle, none, kShort);
  { CommPause inner(flags, idle, none, kShort); }

  EXPECT_TRUE(flags.paused_.load());
}

}  // namespace
}  // namespace Velmara
