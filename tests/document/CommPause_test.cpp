/*
 * Tests the scoped pause of communication: constructing a pause sets the shared paused flag, polls
 * the busy check, calls the job callback between waits, and reports through Taken whether the line
 * became idle within its limit. Leaving the scope clears the flag, unless an outer pause still
 * holds it. A wait hook can replace the pause's own waiting, so the test can record the requested
 * waits and check that no real sleep took place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/CommPause.hpp"

namespace Velmara {
namespace {

// Short times keep the test that never becomes idle quick to finish.
constexpr PauseTimes kShort{std::chrono::milliseconds(200), std::chrono::milliseconds(5)};

TEST(CommPause, WaitsForTheCommunicationSideRunningJobsMeanwhile) {
  CommFlags flags;
  int busyLooks = 3;
  int jobRuns = 0;
  bool pausedWhileWaiting = false;
  // Returns true for the first three calls and false after, so the line looks busy three times and
  // then idle.
  auto active = [&] { return busyLooks-- > 0; };
  auto run = [&] {
    ++jobRuns;
    // Records the flag while a job runs, to show the pause is already set during the waits.
    pausedWhileWaiting = flags.paused_.load();
  };

  bool idle = false;
  bool pausedInside = false;
  {
    CommPause pause(flags, active, run, kShort);
    idle = pause.Taken();
    pausedInside = flags.paused_.load();
  }

  EXPECT_TRUE(idle);
  EXPECT_TRUE(pausedInside);
  EXPECT_TRUE(pausedWhileWaiting);
  EXPECT_EQ(jobRuns, 4);  // after each of three waits, then once more
  EXPECT_FALSE(flags.paused_.load());
}

TEST(CommPause, IsNotTakenWhenTheLimitPassesWithTheLineStillBusy) {
  CommFlags flags;
  int jobRuns = 0;

  bool taken = true;
  {
    // The busy check never turns false, so the pause runs out its limit and is not taken, yet the
    // jobs still run between waits.
    CommPause pause(flags, [] { return true; }, [&] { ++jobRuns; }, kShort);
    taken = pause.Taken();
  }

  EXPECT_FALSE(taken);
  EXPECT_GT(jobRuns, 1);
  // The flag is cleared on leaving even when the pause was not taken.
  EXPECT_FALSE(flags.paused_.load());
}

TEST(CommPause, WaitsThroughTheLoopsEventHookNotASleep) {
  CommFlags flags;
  int busyLooks = 2;
  std::vector<std::chrono::milliseconds> waits;
  const PauseTimes times{std::chrono::milliseconds(60000), std::chrono::milliseconds(1000)};

  const auto before = std::chrono::steady_clock::now();
  // Two busy looks lead to two calls of the hook, each asked to wait one step.
  CommPause pause(flags, [&] { return busyLooks-- > 0; }, [] {}, times,
                  [&](std::chrono::milliseconds upTo) { waits.push_back(upTo); });
  const auto spent = std::chrono::steady_clock::now() - before;

  EXPECT_TRUE(pause.Taken());
  EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{times.step_, times.step_}));
  // The step is one second, so finishing in less than that shows the pause did not sleep itself.
  EXPECT_LT(spent, times.step_);  // the hook decides how long to wait, not the pause
}

TEST(CommPause, InnerPauseKeepsTheOuterOne) {
  CommFlags flags;
  auto idle = [] { return false; };
  auto none = [] {};

  CommPause outer(flags, idle, none, kShort);
  { CommPause inner(flags, idle, none, kShort); }

  // The inner pause ends first while the outer one is still in scope, so the flag must stay set.
  EXPECT_TRUE(flags.paused_.load());
}

}  // namespace
}  // namespace Velmara
