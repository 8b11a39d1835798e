/*
 * Checks how long a port read or write may still wait. ForRead builds a deadline from
 * PortTimeouts, the byte count and a start time. Before any byte arrives only the total counts;
 * after ByteArrived, the wait is also capped by the interval since that byte. Results round up to
 * whole milliseconds, with 0 meaning expired and -1 meaning no limit.
 */
#include <gtest/gtest.h>

#include "serial/PortDeadline.hpp"

namespace SC = Velmara::SerComm;
using std::chrono::milliseconds;

namespace {

const SC::PortClock::time_point t0{};

TEST(PortDeadline, ReadWaitsTheTotalUntilTheFirstByteThenTheIntervalAtMost) {
  auto d = SC::PortDeadline::ForRead(SC::PortTimeouts{}, 42, t0);  // total 1000 + 20 * 42 = 1840

  const int before = d.WaitMs(t0 + milliseconds(100));
  d.ByteArrived(t0 + milliseconds(200));
  const int afterByte = d.WaitMs(t0 + milliseconds(300));
  d.ByteArrived(t0 + milliseconds(1500));
  const int nearTotal = d.WaitMs(t0 + milliseconds(1600));

  // With the default interval of 1000 ms, a byte at 200 leaves 1200 - 300 = 900 at time 300, while
  // the total still has 1540.
  EXPECT_EQ(before, 1740);
  EXPECT_EQ(afterByte, 900);
  EXPECT_EQ(nearTotal, 240);  // the total ends first
  EXPECT_EQ(d.WaitMs(t0 + milliseconds(1840)), 0);
}

TEST(PortDeadline, OneByteReadOnASilentLineEndsAfterTwentyMillisecondsAndOneSecond) {
  const auto d = SC::PortDeadline::ForRead(SC::PortTimeouts{}, 1, t0);

  // The total for one byte is 1000 + 20 = 1020 ms.
  EXPECT_EQ(d.WaitMs(t0), 1020);
  EXPECT_EQ(d.WaitMs(t0 + milliseconds(1019) + std::chrono::microseconds(1)), 1);  // rounded up
  EXPECT_EQ(d.WaitMs(t0 + milliseconds(1020)), 0);
}

TEST(PortDeadline, WriteHasOnlyATotalAndZeroTimeoutsMeanNoLimit) {
  const auto write = SC::PortDeadline::ForWrite(SC::PortTimeouts{}, 15, t0);
  auto unlimited = SC::PortDeadline::ForRead(SC::PortTimeouts{0, 0, 0, 0, 0}, 15, t0);
  auto intervalOnly = SC::PortDeadline::ForRead(SC::PortTimeouts{50, 0, 0, 0, 0}, 15, t0);

  intervalOnly.ByteArrived(t0 + milliseconds(10));

  // The default write deadline for 15 bytes ends at 1300 ms. With only the interval set to 50, a
  // byte at 10 leaves 40 ms at time 20.
  EXPECT_EQ(write.WaitMs(t0 + milliseconds(1000)), 300);
  EXPECT_EQ(unlimited.WaitMs(t0 + milliseconds(100000)), -1);
  EXPECT_EQ(intervalOnly.WaitMs(t0 + milliseconds(20)), 40);
}

}  // namespace
