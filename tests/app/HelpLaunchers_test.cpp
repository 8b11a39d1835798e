/*
 * Tests how help and the alarm script are launched from the program and document folders.
 * StartHelp and RunHelp start a help script from the program folder's "Scripts", HelpProblem names
 * what stands in the way, ModifyTheAlarm offers to copy the shipped example alarm script and then
 * opens it in an editor, and CreateAlarmScript does the copy. The scripts are kRecorder copies
 * that leave a ".ran" file when run. WaitForFile polls for that file, so a test can tell which
 * script ran and with which arguments. Dialogs are replaced by OpenerDialogs callbacks that record
 * their texts.
 */
#include "app/HelpLaunchers.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "app/AppMenus.hpp"
#include "catalogue/Dictionary.hpp"
#include "network/Scripts.hpp"

namespace Velmara {
namespace {

// A script that writes its argument count, its own path and its arguments, one a line, to
// "<script>.ran" beside itself (moved into place whole, so a reader never sees half).
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$#\" \"$0\" \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.ran\"\n";

// Polls every 10 ms for at most 10 s, then calls ReapScripts and returns what ReadFile gives. A
// timeout is not reported here: it shows up only when the caller compares the text.
std::string WaitForFile(const std::filesystem::path& file) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ReapScripts();
  return Velmara::Test::ReadFile(file);
}

// One launcher case: which command is run, which scripts are shipped, and which one must start.
struct HelpCase {
  const char* name;
  // A Cmd value given to StartHelp and HelpScript.
  int command;
  std::vector<const char*> shipped;  // scripts in the program folder's "Scripts"
  const char* started;               // the script expected to run; null: none
};

// Parameterised over the four cases in INSTANTIATE_TEST_SUITE_P below.
class HelpLauncher : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpLauncher, StartsItsScriptWithoutArgumentsOrLogsWhyNot) {
  const HelpCase& c = GetParam();
  Velmara::Test::TempDir program;
  for (const char* script : c.shipped) {
    // Each shipped script is a recorder, made executable so that /bin/sh runs it through its
    // shebang line.
    const auto path = program.Write(std::string("Scripts/") + script, kRecorder);
    ::chmod(path.c_str(), 0755);
  }
  // Captured before StartHelp, so any error it logs is caught.
  Velmara::Test::LogCapture errors(ErrorLog());

  // Expected to return true only when the command's own script is present.
  const bool started = StartHelp(c.command, program.Path());

  const std::filesystem::path scripts = program / "Scripts";
  // The return value alone tells whether a script was expected to start.
  EXPECT_EQ(started, c.started != nullptr);
  if (c.started != nullptr) {
    const std::filesystem::path script = scripts / c.started;
    // A recorder started with no arguments writes "0" for $#, then its own path, and no further
    // lines. Any extra argument would add a line and fail this check.
    EXPECT_EQ(WaitForFile(script.string() + ".ran"), "0\n" + script.string() + "\n");
    // A successful start must log nothing at all.
    EXPECT_EQ(errors.Text(), "");
  } else {
    // HelpScript gives the command's script name, so the logged message is expected to hold the
    // full path under "Scripts".
    const std::filesystem::path script = scripts / HelpScript(c.command);
    EXPECT_NE(errors.Text().find("Impossible to start " + script.string() + ": no such script"), std::string::npos)
        << errors.Text();
  }
  // The other command's script never runs.
  for (const char* script : c.shipped) {
    // Checked right away, with no wait. The started script is skipped because it is allowed to
    // leave its ".ran" file.
    if (c.started == nullptr || std::string(script) != c.started) {
      // A ".ran" file here means the wrong script was started.
      EXPECT_FALSE(std::filesystem::exists(scripts / (std::string(script) + ".ran"))) << script;
    }
  }
}

// The case names become the test names. For example, "MissingManualScript" ships only
// LngPickHlp.bat, so kUserManuals finds nothing to start and must log why.
INSTANTIATE_TEST_SUITE_P(
    HelpLaunchers, HelpLauncher,
    ::testing::Values(
        HelpCase{"UserManuals", Cmd::kUserManuals, {"LngPick.bat", "LngPickHlp.bat"}, "LngPick.bat"},
        HelpCase{"ProgramHelp", Cmd::kProgramHelp, {"LngPick.bat", "LngPickHlp.bat"}, "LngPickHlp.bat"},
        HelpCase{"MissingManualScript", Cmd::kUserManuals, {"LngPickHlp.bat"}, nullptr},
        HelpCase{"MissingHelpScript", Cmd::kProgramHelp, {}, nullptr}),
    [](const auto& c) { return std::string(c.param.name); });

// A folder holding an executable "xdg-open" that does nothing, as a search path.
std::string PathWithOpener(const Velmara::Test::TempDir& dir) {
  // Written as an executable that exits 0 at once, so finding it counts as having an opener.
  const auto opener = dir.Write("bin/xdg-open", "#!/bin/sh\nexit 0\n");
  ::chmod(opener.c_str(), 0755);
  // The folder alone is the whole search path handed to HelpProblem or RunHelp.
  return (dir / "bin").string();
}

TEST(HelpProblem, NamesTheMissingScriptOrTheMissingOpener) {
  // Fixes the language so the message texts compared below match.
  SetCurrentLanguage(0);
  Velmara::Test::TempDir program;
  Velmara::Test::TempDir withOpener;
  Velmara::Test::TempDir empty;
  // Not made executable, yet the "all there" case still expects no problem.
  program.Write("Scripts/LngPick.bat", kRecorder);
  const std::string opener = PathWithOpener(withOpener);
  struct Case {
    const char* name;
    int command;
    std::string searchPath;
    std::string says;  // empty: nothing stands in the way
  };
  // "no opener" searches only an empty folder. "no script" asks for kProgramHelp, whose
  // LngPickHlp.bat was never written.
  const Case cases[] = {
      {"all there", Cmd::kUserManuals, opener, ""},
      {"no opener", Cmd::kUserManuals, empty.Path().string(),
       "No program to open " + (program / "help").string() + " was found. Install xdg-utils (xdg-open)"},
      {"no script", Cmd::kProgramHelp, opener,
       "The help is not installed: " + (program / "Scripts" / "LngPickHlp.bat").string() + " is missing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty string means nothing stands in the way.
    const std::string problem = HelpProblem(c.command, program.Path(), c.searchPath).toStdString();
    if (c.says.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      // Matched as a substring, so the message may carry more text around it.
      EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
  }
}

// Without an opener, RunHelp must report through the box callback and must not start the script,
// even though the script exists and is executable.
TEST(HelpProblem, RunHelpWithoutAnOpenerSaysSoAndStartsNothing) {
  SetCurrentLanguage(0);
  Velmara::Test::TempDir program;
  Velmara::Test::TempDir empty;
  const auto script = program.Write("Scripts/LngPick.bat", kRecorder);
  ::chmod(script.c_str(), 0755);
  std::vector<QString> boxes;
  OpenerDialogs ui;
  // Only box_ is set, so this path is expected to show exactly one message box.
  ui.box_ = [&](const QString& text) { boxes.push_back(text); };

  const bool started = RunHelp(Cmd::kUserManuals, program.Path(), empty.Path().string(), ui);

  EXPECT_FALSE(started);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes.front().startsWith("No program to open ")) << boxes.front().toStdString();
  // Gives a wrongly started recorder time to write its ".ran" file before the check below.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(script.string() + ".ran"));
}

// "Modify the alarm program" in a document folder, with the shipped example beside.
struct AlarmCase {
  const char* name;
  const char* existing;  // the folder's alarm.bat before; null: none
  bool example;          // the example is installed
  bool yes;              // the answer to the offer to create one
  bool opener;           // the editor is found
  const char* after;     // alarm.bat afterwards; null: none
  bool edited;           // the editor ran on alarm.bat
  const char* says;      // the start of the message box; null: none
};

class ModifyAlarm : public ::testing::TestWithParam<AlarmCase> {};

// Each case fixes the starting state and the answers, then checks the question count, alarm.bat's
// content, the editor run and the box text.
TEST_P(ModifyAlarm, OffersTheExampleThenOpensTheScriptOrSaysWhyNot) {
  SetCurrentLanguage(0);
  const AlarmCase& c = GetParam();
  Velmara::Test::TempDir doc;
  Velmara::Test::TempDir shipped;
  Velmara::Test::TempDir tools;
  const std::filesystem::path example = shipped / "Scripts/alarm.bat";
  if (c.example) shipped.Write("Scripts/alarm.bat", "#!/bin/sh\n# the example\n");
  if (c.existing != nullptr) doc.Write("alarm.bat", c.existing);
  // The editor writes the file it was given to "edited" beside itself.
  const auto editor = tools.Write("bin/editor", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.ran\"\n");
  ::chmod(editor.c_str(), 0755);
  std::vector<QString> questions;
  std::vector<QString> boxes;
  OpenerDialogs ui;
  // Records each question and answers it with the case's yes value.
  ui.confirm_ = [&](const QString& question) {
    questions.push_back(question);
    return c.yes;
  };
  ui.box_ = [&](const QString& text) { boxes.push_back(text); };
  // With opener false, the command names a program that is not on the tools/bin search path.
  const std::vector<std::string> command = {c.opener ? editor.string() : std::string("no-such-editor")};

  // The example's path is passed whether or not the file exists, so the NoExample case exercises a
  // missing example.
  const bool started = ModifyTheAlarm(doc.Path(), example, command, (tools / "bin").string(), ui);

  const std::filesystem::path script = doc / "alarm.bat";
  EXPECT_EQ(started, c.edited);
  // The offer to create a script is made only when the document folder has no alarm.bat.
  EXPECT_EQ(questions.size(), c.existing == nullptr ? 1u : 0u);
  if (c.after == nullptr) {
    EXPECT_FALSE(std::filesystem::exists(script));
  } else {
    EXPECT_EQ(Velmara::Test::ReadFile(script), c.after);
  }
  if (c.edited) {
    // The editor prints its first argument, so the text must be alarm.bat's full path.
    EXPECT_EQ(WaitForFile(editor.string() + ".ran"), script.string());
  }
  if (c.says == nullptr) {
    EXPECT_TRUE(boxes.empty());
  } else {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes.front().startsWith(QString::fromUtf8(c.says))) << boxes.front().toStdString();
  }
}

// For example, in "NoOpener" the offer is accepted, so alarm.bat is still copied from the example,
// but no editor is found and the box starts with "No program to open ".
INSTANTIATE_TEST_SUITE_P(
    HelpLaunchers, ModifyAlarm,
    ::testing::Values(
        AlarmCase{"CreatedFromTheExample", nullptr, true, true, true, "#!/bin/sh\n# the example\n", true, nullptr},
        AlarmCase{"OfferDeclined", nullptr, true, false, true, nullptr, false, nullptr},
        AlarmCase{"ExistingScriptKept", "echo mine\n", true, true, true, "echo mine\n", true, nullptr},
        AlarmCase{"NoExample", nullptr, false, true, true, nullptr, false, "The example alarm script was not found"},
        AlarmCase{"NoOpener", nullptr, true, true, false, "#!/bin/sh\n# the example\n", false,
                  "No program to open "},
        AlarmCase{"NoOpenerExistingScript", "echo mine\n", true, true, false, "echo mine\n", false,
                  "No program to open "}),
    [](const auto& c) { return std::string(c.param.name); });

// The second call finds the copy and returns Exists. The copy is executable although the example
// was written without chmod.
TEST(ModifyAlarm, TheCreatedScriptCanBeRun) {
  Velmara::Test::TempDir doc;
  Velmara::Test::TempDir shipped;
  const auto example = shipped.Write("alarm.bat", "#!/bin/sh\n");
  std::string why;

  const ScriptCopy first = CreateAlarmScript(doc.Path(), example, why);
  const ScriptCopy second = CreateAlarmScript(doc.Path(), example, why);

  EXPECT_EQ(first, ScriptCopy::Created);
  EXPECT_EQ(second, ScriptCopy::Exists);
  EXPECT_EQ(::access((doc / "alarm.bat").c_str(), X_OK), 0);
}

}  // namespace
}  // namespace Velmara
