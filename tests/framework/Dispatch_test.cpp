/*
 * Tests the pieces that carry work between threads and to the person. An exception escaping a slot
 * is caught at event dispatch, logged after a time stamp and answered with one default beep, and
 * the loop goes on. A JobReceiver's GuiPoster queues jobs from any thread to the GUI thread and
 * refuses them once the receiver is gone. The beep player can be swapped out and its failures are
 * contained, each BeepKind has its own sound name, ShowMessage maps buttons and answers to
 * QMessageBox, and WaitCursor overrides nest.
 */
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "EventLoop.hpp"
#include "LogCapture.hpp"
#include "framework/Beep.hpp"
#include "framework/GuiPoster.hpp"
#include "framework/JobReceiver.hpp"
#include "framework/Modal.hpp"
#include "framework/WaitCursor.hpp"

namespace Velmara {
namespace {

// "seconds HH:MM:SS MM/DD/YY", the log time stamp.
bool IsTimeStamp(const std::string& text) {
  // The layout is one or more digits, a space and a 17-character clock and date. 19 characters is
  // the shortest form, one digit plus space plus 17, and only the digits of the seconds and the
  // separators are checked.
  if (text.size() < 19) return false;
  const std::string clock = text.substr(text.size() - 17);
  const std::string seconds = text.substr(0, text.size() - 18);
  return !seconds.empty() && seconds.find_first_not_of("0123456789") == std::string::npos &&
         text[text.size() - 18] == ' ' && clock[2] == ':' && clock[5] == ':' && clock[8] == ' ' &&
         clock[11] == '/' && clock[14] == '/';
}

struct ThrowCase {
  const char* name;
  std::function<void()> thrower;
  const char* entry;  // the log entry after the time stamp
};

class HandlerException : public ::testing::TestWithParam<ThrowCase> {};

// The exception leaves a timer's slot, so only the event dispatch can catch it.
TEST_P(HandlerException, IsLoggedBeepedAndTheLoopGoesOn) {
  // Captures what ErrorLog receives for the length of the test.
  VL::Test::LogCapture errors(ErrorLog());
  VL::Test::BeepRecorder beeps;
  bool after = false;
  // Both zero-delay timers are queued in order, so the second firing proves the loop kept running
  // after the first threw.
  QTimer::singleShot(0, GetParam().thrower);
  QTimer::singleShot(0, [&] { after = true; });

  const bool loopWentOn = VL::Test::SpinUntil([&] { return after; });

  EXPECT_TRUE(loopWentOn);
  const std::string text = errors.Text();
  const std::string entry = std::string(GetParam().entry) + "\n";
  ASSERT_GT(text.size(), entry.size());
  EXPECT_EQ(text.substr(text.size() - entry.size()), entry);
  EXPECT_TRUE(IsTimeStamp(text.substr(0, text.size() - entry.size()))) << text;
  // Exactly one beep, of the default kind, for each escaped exception.
  EXPECT_EQ(beeps.Kinds(), std::vector<BeepKind>{BeepKind::Default});
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandlerException,
    ::testing::Values(
        ThrowCase{"Standard", [] { throw std::runtime_error("boom"); },
                  "Error in TheApp::Run(): boom"},
        ThrowCase{"Other", [] { throw 42; }, " Error in TheApp::Run(): unspecified"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(GuiPoster, JobsFromManyThreadsRunOnTheGuiThreadInTheirOrder) {
  // 4 threads of 500 jobs each, so 2000 jobs must run in all.
  constexpr int kThreads = 4;
  constexpr int kJobs = 500;
  JobReceiver receiver;
  const GuiPoster poster = receiver.Poster();
  // Only the GUI thread touches these, so they need no lock.
  std::vector<std::vector<int>> seen(kThreads);  // touched on the GUI thread only
  int ran = 0;
  bool offThread = false;
  QThread* gui = QThread::currentThread();

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kJobs; ++i) {
        poster.Post([&, t, i] {
          // Latches true if even one job ran off the GUI thread.
          offThread = offThread || QThread::currentThread() != gui;
          seen[static_cast<std::size_t>(t)].push_back(i);
          ++ran;
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const bool all = VL::Test::SpinUntil([&] { return ran == kThreads * kJobs; });

  EXPECT_TRUE(all);
  EXPECT_FALSE(offThread);
  // Each thread's own jobs keep their posting order; jobs from different threads may interleave.
  for (const auto& order : seen) EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(GuiPoster, PostAfterTheReceiverIsGoneIsDropped) {
  auto receiver = std::make_unique<JobReceiver>();
  const GuiPoster poster = receiver->Poster();
  bool ran = false;
  // Post returns true when the job was accepted into the queue.
  ASSERT_TRUE(poster.Post([&] { ran = true; }));

  receiver.reset();  // takes the job still pending with it
  const bool accepted = poster.Post([&] { ran = true; });
  QCoreApplication::processEvents();

  EXPECT_FALSE(accepted);
  EXPECT_FALSE(ran);
  // A default-constructed poster has no receiver and refuses every job.
  EXPECT_FALSE(GuiPoster().Post([] {}));
}

TEST(Beep, PlayerThatFailsOrThrowsFallsBackWithoutHarm) {
  int calls = 0;
  // SetBeepPlayer returns the previous player, restored below so that later tests get the normal
  // one back.
  BeepPlayer previous = SetBeepPlayer([&](BeepKind kind) -> bool {
    ++calls;
    if (kind == BeepKind::Error) throw std::runtime_error("no sound card");
    return false;
  });

  Beep(BeepKind::Warning);
  Beep(BeepKind::Error);
  SetBeepPlayer(std::move(previous));

  // Both kinds reached the player, and neither the false return nor the throw left Beep.
  EXPECT_EQ(calls, 2);
}

// Each kind its own sound of the desktop's theme, so a refusal never sounds like a success.
TEST(Beep, EachKindHasItsOwnSoundName) {
  const std::pair<BeepKind, std::string> cases[] = {
      {BeepKind::Default, "bell"},
      {BeepKind::Information, "dialog-information"},
      {BeepKind::Warning, "dialog-warning"},
      {BeepKind::Error, "dialog-error"},
  };
  for (const auto& [kind, name] : cases) {
    EXPECT_EQ(BeepSoundName(kind), name) << static_cast<int>(kind);
  }
}

TEST(Beep, BeepFromAWorkerSoundsOnTheGuiThread) {
  VL::Test::BeepRecorder beeps;

  // The beep is recorded only once the GUI loop spins, showing it was handed to the GUI thread.
  std::thread([] { Beep(BeepKind::Information); }).join();
  const bool arrived = VL::Test::SpinUntil([&] { return !beeps.Kinds().empty(); });

  EXPECT_TRUE(arrived);
  EXPECT_EQ(beeps.Kinds(), std::vector<BeepKind>{BeepKind::Information});
}

struct MessageCase {
  MessageButtons buttons;
  int pressed;  // what the person presses
  MessageAnswer answer;
};

class Message : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Message, ShowsTextIconAndButtonsAndReturnsTheAnswer) {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // The responder records what the box shows and returns the chosen standard button as the
  // dialog's result.
  ScopedModalResponder answer([&](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    text = box.text();
    icon = box.icon();
    buttons = box.standardButtons();
    return GetParam().pressed;
  });

  const MessageAnswer got = ShowMessage(nullptr, QStringLiteral("Another instance"),
                                        MessageIcon::Stop, GetParam().buttons);

  EXPECT_EQ(got, GetParam().answer);
  EXPECT_EQ(text, QStringLiteral("Another instance"));
  // MessageIcon::Stop is shown as QMessageBox::Critical.
  EXPECT_EQ(icon, QMessageBox::Critical);
  // The pressed button must be one the box actually offered.
  EXPECT_TRUE(buttons.testFlag(static_cast<QMessageBox::StandardButton>(GetParam().pressed)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Message,
    ::testing::Values(MessageCase{MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
                      MessageCase{MessageButtons::OkCancel, QMessageBox::Cancel,
                                  MessageAnswer::Cancel},
                      MessageCase{MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes},
                      MessageCase{MessageButtons::YesNoCancel, QMessageBox::No,
                                  MessageAnswer::No}));

TEST(WaitCursor, ShowsTheWaitCursorWhileItLivesNestedOrNot) {
  Qt::CursorShape inner = Qt::ArrowCursor;
  bool stillWaiting = false;

  {
    WaitCursor outer;
    {
      WaitCursor nested;
      inner = QGuiApplication::overrideCursor()->shape();
    }
    // Closing the nested cursor leaves the outer override in place, and after both are gone no
    // override remains.
    stillWaiting = QGuiApplication::overrideCursor() != nullptr;
  }

  EXPECT_EQ(inner, Qt::WaitCursor);
  EXPECT_TRUE(stillWaiting);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace Velmara
