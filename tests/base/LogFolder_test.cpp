/*
 * Tests where the process logs go. LogFolderCandidates orders folders from the program folder and
 * environment variables, OpenProcessLogsIn opens the activity, error and serial logs in the first
 * candidate that accepts them and records why each earlier one refused, a full device is reported
 * once, and DataFolderCandidates with FindDataFolder locate the shared data files.
 */
#include "base/LogFolder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "base/LockedLog.hpp"
#include "base/ProgramFolder.hpp"

namespace VL = Velmara;
namespace fs = std::filesystem;

namespace {

// Builds a lookup over a fixed map instead of the real environment; an absent name gives nullptr,
// as getenv does.
VL::EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

}  // namespace

TEST(LogFolder, CandidatesFollowTheProgramFolderThenTheEnvironment) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<fs::path> folders;
  };
  // Expected order: program folder, NORVANE_LOG_DIR as given, the first entry of the
  // colon-separated LOGS_DIRECTORY, then XDG_STATE_HOME or, without it, HOME/.local/state, each of
  // these last two with norvane-monitor appended; empty or relative values are dropped.
  const Case cases[] = {
      {"every variable",
       {{"NORVANE_LOG_DIR", "/srv/logs"}, {"LOGS_DIRECTORY", "/var/log/norvane-monitor:/var/log/other"},
        {"XDG_STATE_HOME", "/home/op/state"}, {"HOME", "/home/op"}},
       {"/usr/bin", "/srv/logs", "/var/log/norvane-monitor", "/home/op/state/norvane-monitor"}},
      {"home only", {{"HOME", "/home/op"}}, {"/usr/bin", "/home/op/.local/state/norvane-monitor"}},
      {"empty and relative values skipped",
       {{"NORVANE_LOG_DIR", ""}, {"LOGS_DIRECTORY", "logs"}, {"XDG_STATE_HOME", "state"}, {"HOME", "/root"}},
       {"/usr/bin", "/root/.local/state/norvane-monitor"}},
      {"nothing set", {}, {"/usr/bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);

    EXPECT_EQ(VL::LogFolderCandidates("/usr/bin", Env(c.env)), c.folders);
  }
}

TEST(LogFolder, LogsGoToTheFirstFolderThatTakesThemAndTheOthersAreNamed) {
  VL::Test::TempDir dir;
  dir.Write("file", "not a folder");
  const fs::path state = dir / "state" / "norvane-monitor";

  // The first candidate lies under a regular file, so it cannot be created and is refused; state
  // does not exist yet and is expected to be made.
  const VL::LogPlacement placement = VL::OpenProcessLogsIn({dir / "file" / "bin", state});
  VL::LogActivity("\nhere");
  VL::ErrorLog().Close();
  VL::ActivityLog().Close();
  VL::SerCommLog().Close();

  EXPECT_EQ(placement.folder, state);
  ASSERT_EQ(placement.refusals.size(), 1u);
  EXPECT_NE(placement.refusals[0].find((dir / "file" / "bin").string()), std::string::npos);
  EXPECT_EQ(VL::Test::ReadFile(state / VL::kActivityLogName), "\nhere");
  EXPECT_TRUE(fs::exists(state / VL::kErrorLogName));
  EXPECT_TRUE(fs::exists(state / VL::kSerCommLogName));
}

TEST(LogFolder, NoFolderTakesTheLogsAndTheyStayOnTheirStreams) {
  VL::Test::TempDir dir;
  dir.Write("file", "not a folder");

  const VL::LogPlacement placement = VL::OpenProcessLogsIn({dir / "file" / "a", dir / "file" / "b"});

  EXPECT_TRUE(placement.folder.empty());
  EXPECT_EQ(placement.refusals.size(), 2u);
}

// A full disk: the first refused write is reported on standard error, once, and the log
// goes on taking entries.
TEST(LogFolder, AFullLogIsReportedOnceOnStandardError) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  VL::LockedLog log(VL::LockedLog::Fallback::StdErr);
  ASSERT_TRUE(log.Open("/dev/full"));

  testing::internal::CaptureStderr();
  log << "first entry";
  log << "second entry";
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_NE(said.find("cannot write the log /dev/full: No space left on device"), std::string::npos) << said;
  // Searching again after the first match must find nothing, because the second refused write adds
  // no second report.
  EXPECT_EQ(said.find("cannot write", said.find("cannot write") + 1), std::string::npos) << said;
}

TEST(ProgramFolder, SharedFilesBesideTheBinaryFirstThenInShare) {
  VL::Test::TempDir dir;
  dir.Write("usr/share/norvane-monitor/XML/tblLng.xml", "<x/>");
  fs::create_directories(dir / "usr" / "bin");
  dir.Write("build/bin/XML/tblLng.xml", "<x/>");
  dir.Write("build/share/norvane-monitor/XML/tblLng.xml", "<x/>");

  const auto installed = VL::DataFolderCandidates(dir / "usr" / "bin");
  const auto built = VL::DataFolderCandidates(dir / "build" / "bin");
  const auto nowhere = VL::DataFolderCandidates(dir / "opt" / "bin");

  // Index 1 is share/norvane-monitor beside the parent of the binary's folder.
  EXPECT_EQ(installed[1], dir / "usr" / "share" / "norvane-monitor");
  EXPECT_EQ(VL::FindDataFolder(installed), dir / "usr" / "share" / "norvane-monitor");
  // Both build/bin and build/share hold the file, and the folder of the binary wins because it
  // comes first.
  EXPECT_EQ(VL::FindDataFolder(built), dir / "build" / "bin");
  // With no candidate holding XML/tblLng.xml the result is an empty path.
  EXPECT_EQ(VL::FindDataFolder(nowhere), fs::path());
}
