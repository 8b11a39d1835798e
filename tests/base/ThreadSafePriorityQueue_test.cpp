/*
 * Tests ThreadSafePriorityQueue as a bounded job queue: jobs run in push order, a push beyond
 * capacity is refused and logged, Front copies a job under the lock and throws BadSPQ when the
 * queue is empty or its lock is taken, and a popped job runs after the lock is released.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.hpp"
#include "base/ThreadSafePriorityQueue.hpp"

namespace Velmara {
namespace {

TEST(ThreadSafePriorityQueue, RunsJobsFirstInFirstOut) {
  ThreadSafePriorityQueue queue(10);
  std::string order;
  for (char c : std::string("abc")) queue.Push([&order, c] { order += c; });

  // RunAllPending returns whether it ran anything, so a second call on the drained queue gives
  // false.
  EXPECT_TRUE(RunAllPending(queue));
  EXPECT_FALSE(RunAllPending(queue));

  EXPECT_EQ(order, "abc");
  EXPECT_TRUE(queue.Empty());
}

TEST(ThreadSafePriorityQueue, RefusesThePushBeyondItsCapacityWithAnErrorLogEntry) {
  ThreadSafePriorityQueue queue(10000);
  Velmara::Test::LogCapture errors(ErrorLog());
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(queue.Push([] {}));

  EXPECT_FALSE(queue.Push([] {}));

  EXPECT_EQ(queue.Size(), 10000u);
  EXPECT_NE(errors.Text().find(" Job dropped: the queue holds 10000 jobs already\n"), std::string::npos);
}

// A job whose copy blocks until released: Front() copies under the lock, so the lock
// stays taken by the copying thread meanwhile.
struct BlockingCopy {
  struct Gate {
    std::atomic<bool> armed{false}, copying{false}, release{false};
  };
  std::shared_ptr<Gate> gate;
  explicit BlockingCopy(std::shared_ptr<Gate> g) : gate(std::move(g)) {}
  BlockingCopy(const BlockingCopy& o) : gate(o.gate) {
    // Only the first copy after arming blocks; exchange disarms the gate, so later copies pass
    // straight through.
    if (!gate->armed.exchange(false)) return;
    gate->copying = true;
    while (!gate->release) std::this_thread::yield();
  }
  void operator()() const {}
};

// The text of the BadSPQ that Front() raises.
std::string FrontError(const ThreadSafePriorityQueue& queue) {
  try {
    queue.Front();
  } catch (const BadSPQ& e) {
    return e.what();
  }
  return "no error";
}

TEST(ThreadSafePriorityQueue, FrontReportsAnEmptyOrLockedQueue) {
  ThreadSafePriorityQueue queue(10);
  auto gate = std::make_shared<BlockingCopy::Gate>();
  EXPECT_EQ(FrontError(queue), "Empty queue");
  queue.Push(BlockingCopy(gate));
  gate->armed = true;
  // The holder thread stalls inside Front's copy, keeping the lock taken while the main thread
  // probes the queue.
  std::thread holder([&] { queue.Front(); });
  while (!gate->copying) std::this_thread::yield();

  const std::string text = FrontError(queue);
  // TryPopAndRun does not wait for the lock; it returns false while the holder owns it.
  const bool ranWhileLocked = queue.TryPopAndRun();
  gate->release = true;
  holder.join();

  EXPECT_EQ(text, "Impossible to lock the queue");
  EXPECT_FALSE(ranWhileLocked);
  // Front only copied, so the job is still queued and runs once the lock is free.
  EXPECT_TRUE(queue.TryPopAndRun());
}

TEST(ThreadSafePriorityQueue, JobRunsOutsideTheLockSoItMayPushAndOtherThreadsMayPop) {
  ThreadSafePriorityQueue queue(10);
  bool second = false;
  bool otherThreadPopped = false;
  queue.Push([&] {
    queue.Push([&] { second = true; });
    // If the job ran under the queue's lock, this pop from another thread, joined inside the job,
    // would return false.
    std::thread other([&] { otherThreadPopped = queue.TryPopAndRun(); });
    other.join();
  });

  EXPECT_TRUE(queue.TryPopAndRun());

  EXPECT_TRUE(otherThreadPopped && second);
  EXPECT_TRUE(queue.Empty());
}

TEST(ThreadSafePriorityQueue, PushesFromSeveralThreadsUnderContentionLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kEach = 2000;
  ThreadSafePriorityQueue queue(kThreads * kEach);
  std::atomic<int> ran{0};
  std::atomic<bool> pushing{true};
  std::vector<std::thread> pushers;
  for (int t = 0; t < kThreads; ++t)
    pushers.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) EXPECT_TRUE(queue.Push([&] { ++ran; }));
    });
  // The consumer drains while the pushers run, so pushes and pops contend; the final RunAllPending
  // picks up jobs pushed after its last pass.
  std::thread consumer([&] {
    while (pushing) RunAllPending(queue);
  });

  for (auto& p : pushers) p.join();
  pushing = false;
  consumer.join();
  RunAllPending(queue);

  EXPECT_EQ(ran.load(), kThreads * kEach);
}

}  // namespace
}  // namespace Velmara
