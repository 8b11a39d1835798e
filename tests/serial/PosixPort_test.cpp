/*
 * Runs the POSIX port against a pseudo-terminal, with one port as the instrument's end and another
 * opened on its device path as the PC's end. Each test sets its own timeouts and checks the status
 * and byte count of a Read or Write: a timeout, an early stop, a cancel from another thread, a
 * second exclusive open and a vanished peer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "serial/LineCounters.hpp"
#include "serial/PosixPort.hpp"

namespace SC = Velmara::SerComm;
using Status = SC::PosixPort::Status;

namespace {

// Both ends of a fresh pseudo-terminal, the PC's end configured as the program does.
struct PtyPair {
  SC::PosixPort line;  // the instrument's end
  SC::PosixPort pc;
  std::string path;
  // The PC's end can open only after OpenPseudoTerminal has filled in path.
  PtyPair() {
    EXPECT_TRUE(line.OpenPseudoTerminal(path));
    EXPECT_TRUE(pc.Open(path, true));
    EXPECT_TRUE(pc.ReadLineSettings());
    EXPECT_TRUE(pc.WriteLineSettings({}));
  }
  void Send(const std::string& bytes) {
    line.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
};

TEST(PosixPort, ATimeOutIsAShortReadNotAnError) {
  PtyPair p;
  p.pc.SetTimeouts({20, 0, 50, 0, 50});
  p.Send("ab");
  std::uint8_t buf[8] = {};

  // Both bytes arrive but fewer than the buffer's eight, so Read reports TimedOut together with
  // the count it already stored.
  const auto res = p.pc.Read(buf, sizeof buf);

  EXPECT_EQ(res.status, Status::TimedOut);
  EXPECT_EQ(res.count, 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 2), "ab");
}

// Both directions are counted for the line's metrics, whichever port moved the bytes.
TEST(PosixPort, BytesMovedAreCountedForTheProcess) {
  PtyPair p;
  p.pc.SetTimeouts({20, 0, 50, 0, 50});
  // The counters are process-wide and other tests move them, so only the difference from this
  // baseline is checked.
  const std::uint64_t written = SC::TheLineCounters().written_.load();
  const std::uint64_t read = SC::TheLineCounters().read_.load();
  std::uint8_t buf[8] = {};

  p.Send("abc");
  p.pc.Read(buf, sizeof buf);

  EXPECT_EQ(SC::TheLineCounters().written_.load() - written, 3u);
  EXPECT_EQ(SC::TheLineCounters().read_.load() - read, 3u);
}

TEST(PosixPort, ReadStopsAsSoonAsTheCallerHasEnough) {
  PtyPair p;
  p.pc.SetTimeouts({60000, 0, 60000, 0, 1000});
  p.Send("xyz!rest");
  std::uint8_t buf[32] = {};

  // The predicate sees everything read so far. Count may exceed four when more of "rest" came in
  // the same pass, so only the first four bytes are compared.
  const auto res = p.pc.Read(buf, sizeof buf, [](std::span<const std::uint8_t> got) {
    return got.size() >= 4 && got[3] == '!';
  });

  EXPECT_EQ(res.status, Status::Ok);
  EXPECT_GE(res.count, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "xyz!");
}

TEST(PosixPort, CancelFromAnotherThreadEndsABlockedReadAndLaterOnesUntilClose) {
  PtyPair p;
  p.pc.SetTimeouts({0, 0, 600000, 0, 1000});  // ten minutes: only the cancel can end it
  std::atomic<bool> reading{false};
  // Waiting for the flag and then 50 ms gives Read time to block. A cancel landing before the read
  // starts would still end it, since a cancel also ends later calls.
  std::thread canceller([&] {
    while (!reading.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    p.pc.Cancel();
  });
  std::uint8_t buf[4] = {};

  reading.store(true);
  const auto first = p.pc.Read(buf, sizeof buf);
  canceller.join();
  const auto second = p.pc.Write(buf, 1);

  EXPECT_EQ(first.status, Status::Cancelled);
  EXPECT_EQ(second.status, Status::Cancelled);
}

TEST(PosixPort, SecondExclusiveOpenFailsAndAMissingDeviceReportsItsError) {
  PtyPair p;
  SC::PosixPort other, missing;

  const bool otherOpened = other.Open(p.path, true);
  const bool missingOpened = missing.Open("/nonexistent/ttyS99", true);

  EXPECT_FALSE(otherOpened);
  // Gives EWOULDBLOCK for a port already held exclusively and ENOENT for a path that does not
  // exist, both reported through error().
  EXPECT_EQ(other.error(), EWOULDBLOCK);
  EXPECT_FALSE(missingOpened);
  EXPECT_EQ(missing.error(), ENOENT);
}

TEST(PosixPort, ReadingAfterTheOtherEndVanishedFailsInsteadOfWaiting) {
  auto line = std::make_unique<SC::PosixPort>();
  std::string path;
  ASSERT_TRUE(line->OpenPseudoTerminal(path));
  SC::PosixPort pc;
  ASSERT_TRUE(pc.Open(path, true));
  pc.SetTimeouts({0, 0, 600000, 0, 1000});
  std::uint8_t buf[4] = {};

  // Destroying the instrument's end closes the pseudo-terminal, so the ten-minute read has to
  // return Failed.
  line.reset();
  const auto res = pc.Read(buf, sizeof buf);

  EXPECT_EQ(res.status, Status::Failed);
}

}  // namespace
