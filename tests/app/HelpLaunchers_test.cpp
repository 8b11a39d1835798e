#include "app/HelpLaunchers.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "app/AppMenus.hpp"
#include "network/Scripts.hpp"

namespace Velmara {
namespace {

// A script that writes its argument count, its own path and its arguments, one a line, to
// "<script>.ran" beside itself (moved into place whole, so a reader never sees half).
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$#\" \"$0\" \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.ran\"\n";

std::string WaitForFile(const std::filesystem::path& file) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ReapScripts();
  return Velmara::Test::ReadFile(file);
}

struct HelpCase {
  const char* name;
  int command;
  std::vector<const char*> shipped;  // scripts in the program folder's "Scripts"
  const char* started;               // the script expected to run; null: none
};

class HelpLauncher : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpLauncher, StartsItsScriptWithoutArgumentsOrLogsWhyNot) {
  const HelpCase& c = GetParam();
  Velmara::Test::TempDir program;
  for (const char* script : c.shipped) {
    const auto path = program.Write(std::string("Scripts/") + script, kRecorder);
    ::chmod(path.c_str(), 0755);
  }
  Velmara::Test::LogCapture errors(ErrorLog());

  const bool started = StartHelp(c.command, program.Path());

  const std::filesystem::path scripts = program / "Scripts";
  EXPECT_EQ(started, c.started != nullptr);
  if (c.started != nullptr) {
    const std::filesystem::path script = scripts / c.started;
    EXPECT_EQ(WaitForFile(script.string() + ".ran"), "0\n" + script.string() + "\n");
    EXPECT_EQ(errors.Text(), "");
  } else {
    const std::filesystem::path script = scripts / HelpScript(c.command);
    EXPECT_NE(errors.Text().find("Impossible to start " + script.string() + ": no such script"), std::string::npos)
        << errors.Text();
  }
  // The other command's script never runs.
  for (const char* script : c.shipped) {
    if (c.started == nullptr || std::string(script) != c.started) {
      EXPECT_FALSE(std::filesystem::exists(scripts / (std::string(script) + ".ran"))) << script;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    HelpLaunchers, HelpLauncher,
    ::testing::Values(
        HelpCase{"UserManuals", Cmd::kUserManuals, {"LngPick.bat", "LngPickHlp.bat"}, "LngPick.bat"},
        HelpCase{"ProgramHelp", Cmd::kProgramHelp, {"LngPick.bat", "LngPickHlp.bat"}, "LngPickHlp.bat"},
        HelpCase{"MissingManualScript", Cmd::kUserManuals, {"LngPickHlp.bat"}, nullptr},
        HelpCase{"MissingHelpScript", Cmd::kProgramHelp, {}, nullptr}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace Velmara
