/*
 * Tests LockedLog, the type behind the process logs: wide text is stored as UTF-8, reopening a
 * file appends to it, each insertion reaches the file at once, an unopenable file swallows writes,
 * and threads writing together never split a character.
 */
#include "base/LockedLog.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <string>
#include <thread>
#include <vector>

#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "base/Utf8.hpp"

namespace VL = Velmara;

TEST(LockedLog, AppendsTextUnchangedAsUtf8) {
  VL::Test::LogCapture cap(VL::ActivityLog());

  VL::LogActivity(L"Cella 3 \u00e8 pronta");
  VL::LogActivity(std::string_view(" ok"));

  // The wide character arrives as its UTF-8 bytes, and the narrow string_view is appended as it
  // is.
  EXPECT_EQ(cap.Text(), "Cella 3 \xc3\xa8 pronta ok");
}

TEST(LockedLog, FileGrowsByAppendingAcrossOpenings) {
  VL::Test::TempDir dir;
  const auto file = dir / "log.txt";

  {
    VL::LockedLog log(VL::LockedLog::Fallback::StdOut);
    ASSERT_TRUE(log.Open(file));
    log << "\n" << "first";
  }
  {
    VL::LockedLog log(VL::LockedLog::Fallback::StdOut);
    ASSERT_TRUE(log.Open(file));
    log << "\n" << "second " << 42 << L" \u00b0C";
  }

  // The second opening adds to the first text instead of truncating it; the number and the wide
  // degree sign are converted on insertion.
  EXPECT_EQ(VL::Test::ReadFile(file), "\nfirst\nsecond 42 \xc2\xb0" "C");
}

// A reader of the file (an operator, a script, tail -f) sees each entry as it is written,
// and a process killed right after keeps it.
TEST(LockedLog, EveryInsertionIsInTheFileAtOnceAndSurvivesAKill) {
  VL::Test::TempDir dir;
  const auto file = dir / "log.txt";
  VL::LockedLog log(VL::LockedLog::Fallback::StdOut);
  ASSERT_TRUE(log.Open(file));

  log << "\n" << "1797207080 00:11:20 12/14/26" << " Opening document named: " << L"/srv/cella.vlxd";
  const std::string seen = VL::Test::ReadFile(file);
  // The forked child writes one more entry and kills itself at once, with no chance to close the
  // log; the parent must still find that entry in the file.
  const pid_t child = ::fork();
  if (child == 0) {
    log << "\nlast words";
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);

  EXPECT_EQ(seen, "\n1797207080 00:11:20 12/14/26 Opening document named: /srv/cella.vlxd");
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(VL::Test::ReadFile(file), seen + "\nlast words");
}

TEST(LockedLog, UnopenableFileDropsWritesSilently) {
  VL::LockedLog log(VL::LockedLog::Fallback::StdOut);

  EXPECT_FALSE(log.Open("/nonexistent-folder/x/log.txt"));
  log << "lost" << 1;  // must not throw or crash
}

TEST(LockedLog, ConcurrentWritersNeverTearACharacter) {
  VL::Test::LogCapture cap(VL::ErrorLog());
  const std::wstring piece = L"\u00e0\u00e8\u00ec\u00f2\u00f9";

  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&] {
      for (int i = 0; i < 500; ++i) VL::ErrorLog() << piece;
    });
  for (auto& w : writers) w.join();

  const std::wstring back = VL::FromUtf8(cap.Text());
  // Four threads times 500 writes give 2000 pieces; a torn character would break decoding or shift
  // a comparison below.
  ASSERT_EQ(back.size(), piece.size() * 2000);
  for (std::size_t i = 0; i < back.size(); i += piece.size())
    EXPECT_EQ(back.compare(i, piece.size(), piece), 0);
}
