#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "InstalledProgram.hpp"
#include "SimulatedPlant.hpp"
#include "TempDir.hpp"
#include "base/LockedLog.hpp"
#include "base/Utf8.hpp"
#include "base/Version.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "document/PortableSerialize.hpp"

namespace Velmara {
namespace {

namespace fs = std::filesystem;
using Test::InstallProgram;
using Test::Monitor;
using Test::RunToEnd;
using Test::WaitForText;

TEST(Headless, RefusesWhatItCannotRun) {
  Velmara::Test::TempDir dir;
  const fs::path program = InstallProgram(dir / "prog", true);
  const fs::path bare = InstallProgram(dir / "bare", false);
  // Nobody answers the windowed program's messages: they go to stderr.
  const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir.Path().string(), "QT_QPA_PLATFORM=offscreen",
                                        "NORVANE_UNATTENDED=1"};
  struct Case {
    fs::path program;
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const Case cases[] = {
#if NV_TEST_WINDOWED_PROGRAM
      {program, {"-nologo", (dir / "notes.txt").string()}, 1, "Not a network document"},
#else
      {program, {"-nologo", (dir / "notes.txt").string()}, 2, "this build has no windows"},
#endif
      {program, {"--headless"}, 2, "--headless needs exactly one document"},
      {program, {"--headless", (dir / "missing.vlxd").string()}, 1, "No such file or directory"},
      {bare, {"--headless", (dir / "missing.vlxd").string()}, 1, "Dictionary load failed"},
      {bare, {"--headless", (dir / "missing.vlxd").string()}, 1,
       "(no XML folder in " + (dir / "bare").string() + " nor in " + (dir / "share" / "norvane-monitor").string() + ")"},
      {program, {"--headless", "--frobnicate"}, 2, "unknown option '--frobnicate'"},
      {program, {"-plant.vlxd"}, 2, "unknown option '-plant.vlxd'"},
      {program, {"--headless", "x.vlxd", "--version"}, 0, std::string("norvane-monitor ") + kProgramVersion + "\n"},
      {program, {"--headless", (dir / "missing.vlxd").string(), "--http", "0.0.0.0:8080"}, 1, "needs a token"},
      {program, {"--http=plant:8080", "--headless", (dir / "missing.vlxd").string()}, 1, "not a numeric"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.string() + (c.args.empty() ? "" : " " + c.args[0]));
    const fs::path out = dir / "out.txt";

    const int code = RunToEnd(c.program, c.args, env, out);

    EXPECT_EQ(code, c.code);
    EXPECT_NE(Velmara::Test::ReadFile(out).find(c.says), std::string::npos) << Velmara::Test::ReadFile(out);
  }
  EXPECT_NE(Velmara::Test::ReadFile(dir / "bare" / kErrorLogName), "");
  EXPECT_EQ(Velmara::Test::ReadFile(dir / "prog" / kActivityLogName).find("Application stop"), std::string::npos);
}

// The stop handler is in place before the program does anything else: a SIGTERM as soon as
// the process catches it ends the run cleanly, with the stop line.
TEST(Headless, EarlySigtermStillEndsWithTheStopLine) {
  Velmara::Test::TempDir dir;
  const fs::path program = InstallProgram(dir / "prog", true);
  ASSERT_EQ(LoadXmlResources(dir / "prog" / "XML", false), L"");
  const fs::path document = dir / "plant.vlxd";
  {
    VlxDocF doc;
    ASSERT_TRUE(PortableSerialize(doc, FromUtf8(document.string()), true));
  }
  const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir.Path().string()};

  Monitor monitor(program, {"--headless", document.string()}, env, dir / "out.txt");
  // SigCgt in /proc: bit 15 is SIGTERM.
  const fs::path status = "/proc/" + std::to_string(monitor.pid) + "/status";
  bool caught = false;
  for (int i = 0; i < 2000 && !caught; ++i) {
    const std::string text = Velmara::Test::ReadFile(status);
    const auto at = text.find("SigCgt:\t");
    caught = at != std::string::npos && (std::stoull(text.substr(at + 8, 16), nullptr, 16) & (1ull << 14)) != 0;
    if (!caught) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(monitor.pid, SIGTERM);
  const int code = monitor.Wait();

  ASSERT_TRUE(caught);
  EXPECT_EQ(code, 0) << Velmara::Test::ReadFile(dir / "out.txt");
  EXPECT_NE(Velmara::Test::ReadFile(dir / "prog" / kActivityLogName).find(" Application stop in TheApp::ExitInstance()\n"),
            std::string::npos);
}

TEST(Headless, SupervisesADocumentUntilTerminated) {
  Velmara::Test::TempDir dir;
  const fs::path program = InstallProgram(dir / "prog", true);
  ASSERT_EQ(LoadXmlResources(dir / "prog" / "XML", false), L"");
  // A network of one instrument with periodic reception on.
  const fs::path document = dir / "plant" / "plant.vlxd";
  fs::create_directories(document.parent_path());
  const Velmara::Test::SimulatedPlant plant(document);
  ASSERT_EQ(plant.Error(), "");
  const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir.Path().string(),
                                        "NORVANE_COM1=" + plant.DevicePath()};
  const fs::path masterLog = document.parent_path() / "VL_Master_Log_0007.txt";

  Monitor monitor(program, {"--headless", document.string()}, env, dir / "out.txt");
  const bool registered = WaitForText(masterLog, "\n");
  const int secondCode = RunToEnd(program, {"--headless", document.string()}, env, dir / "second.txt");
  kill(monitor.pid, SIGTERM);
  const int code = monitor.Wait();

  EXPECT_TRUE(registered);
  EXPECT_EQ(secondCode, 1);
  EXPECT_NE(Velmara::Test::ReadFile(dir / "second.txt").find("Another instance of the application is already running."),
            std::string::npos);
  EXPECT_EQ(code, 0) << Velmara::Test::ReadFile(dir / "out.txt");
  // One line for the link that came up, none for the polls that followed.
  const std::string out = Velmara::Test::ReadFile(dir / "out.txt");
  const std::string linkUp = " instrument 7 \"New instrument\": link yes link\n";
  const auto first = out.find(linkUp);
  EXPECT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find(linkUp, first + 1), std::string::npos) << out;
  EXPECT_EQ(out.find(" instrument 7 "), first) << out;
  const std::string activity = Velmara::Test::ReadFile(dir / "prog" / kActivityLogName);
  const auto start = activity.find(" Application start in TheApp::InitInstance() " + program.string() + "\n");
  const auto opened = activity.find(" Opening document named: " + document.string());
  const auto closed = activity.find(" Closing document named: " + document.string());
  const auto stop = activity.find(" Application stop in TheApp::ExitInstance()\n");
  ASSERT_NE(start, std::string::npos) << activity;
  EXPECT_NE(activity.find(" Logs in " + (dir / "prog").string() + ", resources from " + (dir / "prog").string() + "\n"),
            std::string::npos)
      << activity;
  ASSERT_NE(opened, std::string::npos) << activity;
  ASSERT_NE(closed, std::string::npos) << activity;
  ASSERT_NE(stop, std::string::npos) << activity;
  EXPECT_LT(start, opened);
  EXPECT_LT(opened, closed);
  EXPECT_LT(closed, stop);
}

}  // namespace
}  // namespace Velmara
