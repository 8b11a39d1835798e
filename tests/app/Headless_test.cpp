#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "InstalledProgram.hpp"
#include "SimulatedPlant.hpp"
#include "TempDir.hpp"
#include "base/InstanceLock.hpp"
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

// The program installed in folder/prog with its catalogue, which this process loads too:
// the simulated plants are built from it. Empty when the catalogue does not load.
fs::path InstallWithCatalogue(const fs::path& folder) {
  const fs::path program = InstallProgram(folder / "prog", true);
  const std::wstring error = LoadXmlResources(folder / "prog" / "XML", false);
  EXPECT_EQ(error, L"");
  return error.empty() ? program : fs::path();
}

// A plant of one instrument for the installed program, in a folder of its own: the program
// with its catalogue, the document in plant/ with periodic reception on, its simulated
// line, and an environment that points COM1 at the line. Error() is empty when all is ready.
struct InstalledPlant {
  explicit InstalledPlant(const std::vector<std::string>& moreEnv = {})
      : program_(InstallWithCatalogue(dir_.Path())), document_(dir_ / "plant" / "plant.vlxd") {
    // The plant is built from the catalogue: without it there is none.
    if (program_.empty()) return;
    fs::create_directories(document_.parent_path());
    plant_.emplace(document_);
    env_ = {"XDG_RUNTIME_DIR=" + dir_.Path().string(), "NORVANE_COM1=" + plant_->DevicePath()};
    env_.insert(env_.end(), moreEnv.begin(), moreEnv.end());
  }

  std::string Error() const {
    if (program_.empty()) return "the program or its catalogue is not installed";
    return plant_->Error();
  }

  Velmara::Test::TempDir dir_;
  fs::path program_;
  fs::path document_;
  std::optional<Velmara::Test::SimulatedPlant> plant_;
  std::vector<std::string> env_;
  // Fills once the program has polled the instrument and registered its readings.
  fs::path masterLog_ = document_.parent_path() / "VL_Master_Log_0007.txt";
};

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
  const fs::path program = InstallWithCatalogue(dir.Path());
  ASSERT_FALSE(program.empty());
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

// Headless instances lock their document and their serial device, not the program: two
// lines run side by side, and an instance on a taken document, device (under another name)
// or HTTP port, or on a device that is not there, refuses and names it.
TEST(Headless, LinesRunSideBySideButShareNothing) {
  Velmara::Test::TempDir dir;
  const fs::path program = InstallWithCatalogue(dir.Path());
  ASSERT_FALSE(program.empty());
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  const Velmara::Test::SimulatedPlant lineA(dir / "a" / "plant.vlxd");
  const Velmara::Test::SimulatedPlant lineB(dir / "b" / "plant.vlxd");
  ASSERT_EQ(lineA.Error() + lineB.Error(), "");
  const fs::path docA = fs::weakly_canonical(dir / "a" / "plant.vlxd");
  const fs::path docB = fs::weakly_canonical(dir / "b" / "plant.vlxd");
  fs::create_symlink(lineA.DevicePath(), dir / "line-a-by-id");
  auto env = [&](const std::string& device) {
    return std::vector<std::string>{"XDG_RUNTIME_DIR=" + dir.Path().string(), "NORVANE_COM1=" + device};
  };
  Monitor first(program, {"--headless", docA.string(), "--http", "0"}, env(lineA.DevicePath()), dir / "first.txt");
  ASSERT_TRUE(WaitForText(dir / "first.txt", "running "));
  const std::string served = "Remote status served on http://127.0.0.1:";
  ASSERT_TRUE(WaitForText(dir / "prog" / kActivityLogName, served));
  const std::string activity = Velmara::Test::ReadFile(dir / "prog" / kActivityLogName);
  const std::string port = std::to_string(std::stoi(activity.substr(activity.find(served) + served.size())));

  struct Case {
    fs::path document;
    std::string device;
    std::vector<std::string> more;
    std::string says;
  };
  const Case refused[] = {
      {docA, lineB.DevicePath(), {}, "another headless instance is running on the document " + docA.string()},
      {docB, (dir / "line-a-by-id").string(), {}, "another headless instance is running on the device " + lineA.DevicePath()},
      {docB, (dir / "no-such-tty").string(), {}, "the serial device " + (dir / "no-such-tty").string() + " (COM1"},
      {docB, lineB.DevicePath(), {"--http", port}, "cannot listen on 127.0.0.1:" + port},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args = {"--headless", c.document.string()};
    args.insert(args.end(), c.more.begin(), c.more.end());

    const int code = RunToEnd(program, args, env(c.device), dir / "refused.txt");

    EXPECT_EQ(code, 1);
    EXPECT_NE(Velmara::Test::ReadFile(dir / "refused.txt").find(c.says), std::string::npos)
        << Velmara::Test::ReadFile(dir / "refused.txt");
  }

  Monitor second(program, {"--headless", docB.string()}, env(lineB.DevicePath()), dir / "second.txt");
  // Both lines poll and register: the second's master log fills.
  const bool bothRun = WaitForText(dir / "b" / "VL_Master_Log_0007.txt", "\n");
  kill(second.pid, SIGTERM);
  kill(first.pid, SIGTERM);

  EXPECT_TRUE(bothRun) << Velmara::Test::ReadFile(dir / "second.txt");
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_NE(Velmara::Test::ReadFile(dir / "a" / "VL_Master_Log_0007.txt"), "");
}

#if NV_TEST_WINDOWED_PROGRAM
// The windowed program keeps one instance per session; a headless line runs beside it.
TEST(Headless, WindowedProgramKeepsItsSingleInstanceLock) {
  const InstalledPlant f({"QT_QPA_PLATFORM=offscreen", "NORVANE_UNATTENDED=1"});
  ASSERT_EQ(f.Error(), "");
  // The lock a running windowed program holds.
  InstanceLock windowed;
  std::string why;
  ASSERT_EQ(windowed.Take(f.dir_ / (std::string(InstanceLock::kName) + ".lock"), why), InstanceLock::Result::Taken);

  const int secondCode = RunToEnd(f.program_, {"-nologo"}, f.env_, f.dir_ / "second.txt");
  Monitor headless(f.program_, {"--headless", f.document_.string()}, f.env_, f.dir_ / "headless.txt");
  const bool runs = WaitForText(f.masterLog_, "\n");
  kill(headless.pid, SIGTERM);

  EXPECT_EQ(secondCode, 1);
  EXPECT_NE(Velmara::Test::ReadFile(f.dir_ / "second.txt").find("Another instance of the application is already running."),
            std::string::npos)
      << Velmara::Test::ReadFile(f.dir_ / "second.txt");
  EXPECT_TRUE(runs) << Velmara::Test::ReadFile(f.dir_ / "headless.txt");
  EXPECT_EQ(headless.Wait(), 0);
}
#endif

TEST(Headless, SupervisesADocumentUntilTerminated) {
  // A network of one instrument with periodic reception on.
  const InstalledPlant f;
  ASSERT_EQ(f.Error(), "");

  Monitor monitor(f.program_, {"--headless", f.document_.string()}, f.env_, f.dir_ / "out.txt");
  const bool registered = WaitForText(f.masterLog_, "\n");
  const int secondCode = RunToEnd(f.program_, {"--headless", f.document_.string()}, f.env_, f.dir_ / "second.txt");
  kill(monitor.pid, SIGTERM);
  const int code = monitor.Wait();

  EXPECT_TRUE(registered);
  EXPECT_EQ(secondCode, 1);
  EXPECT_NE(Velmara::Test::ReadFile(f.dir_ / "second.txt").find("another headless instance is running on the document "),
            std::string::npos);
  EXPECT_EQ(code, 0) << Velmara::Test::ReadFile(f.dir_ / "out.txt");
  // One line for the link that came up, none for the polls that followed.
  const std::string out = Velmara::Test::ReadFile(f.dir_ / "out.txt");
  const std::string linkUp = " instrument 7 \"New instrument\": link yes link\n";
  const auto first = out.find(linkUp);
  EXPECT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find(linkUp, first + 1), std::string::npos) << out;
  EXPECT_EQ(out.find(" instrument 7 "), first) << out;
  const std::string activity = Velmara::Test::ReadFile(f.dir_ / "prog" / kActivityLogName);
  const auto start = activity.find(" Application start in TheApp::InitInstance() " + f.program_.string() + "\n");
  const auto opened = activity.find(" Opening document named: " + f.document_.string());
  const auto closed = activity.find(" Closing document named: " + f.document_.string());
  const auto stop = activity.find(" Application stop in TheApp::ExitInstance()\n");
  ASSERT_NE(start, std::string::npos) << activity;
  const std::string prog = (f.dir_ / "prog").string();
  EXPECT_NE(activity.find(" Logs in " + prog + ", resources from " + prog + "\n"), std::string::npos) << activity;
  ASSERT_NE(opened, std::string::npos) << activity;
  ASSERT_NE(closed, std::string::npos) << activity;
  ASSERT_NE(stop, std::string::npos) << activity;
  EXPECT_LT(start, opened);
  EXPECT_LT(opened, closed);
  EXPECT_LT(closed, stop);
}

}  // namespace
}  // namespace Velmara
