/*
 * Carries out the help and alarm-editing commands, checking first what would make them fail and
 * telling the person through the OpenerDialogs callbacks. RunHelp asks HelpProblem, which checks
 * the script file and then the opener on the search path, and only then starts the script through
 * StartHelp. ModifyTheAlarm creates the alarm script from the example after a confirmed question,
 * then checks the editor's program before starting it. Each failure shows a box and returns false.
 */
#include "app/HelpLaunchers.hpp"

#include "app/AppMenus.hpp"
#include "app/AppText.hpp"
#include "network/Scripts.hpp"

namespace Velmara {

namespace {

constexpr const char* kOpener = "xdg-open";

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Without a box_ callback the message is dropped; callers still return false.
void Say(const OpenerDialogs& ui, const QString& text) {
  if (ui.box_) ui.box_(text);
}

}  // namespace

const char* HelpScript(int command) {
  switch (command) {
    case Cmd::kUserManuals:
      return "LngPick.bat";
    case Cmd::kProgramHelp:
      return "LngPickHlp.bat";
    default:
      return nullptr;
  }
}

bool StartHelp(int command, const std::filesystem::path& programFolder) {
  const char* script = HelpScript(command);
  return script != nullptr && RunOuterFile(programFolder / "Scripts", script);
}

QString NoOpenerText(const QString& file) {
  return AppText("CTW_No_Opener",
                 "No program to open %1 was found. Install xdg-utils (xdg-open) or open the file yourself.")
      .arg(file);
}

QString HelpProblem(int command, const std::filesystem::path& programFolder, const std::string& searchPath) {
  const char* script = HelpScript(command);
  if (script == nullptr) return {};
  const std::filesystem::path file = programFolder / "Scripts" / script;
  std::error_code ec;
  // With an error_code, is_regular_file reports false instead of throwing, so an unreadable path
  // reads as a missing script.
  if (!std::filesystem::is_regular_file(file, ec)) {
    return AppText("CTW_Help_Missing", "The help is not installed: %1 is missing.").arg(PathText(file));
  }
  // The scripts show the page with the desktop's opener.
  if (FindProgram(kOpener, searchPath).empty()) return NoOpenerText(PathText(programFolder / "help"));
  return {};
}

bool RunHelp(int command, const std::filesystem::path& programFolder, const std::string& searchPath,
             const OpenerDialogs& ui) {
  if (const QString problem = HelpProblem(command, programFolder, searchPath); !problem.isEmpty()) {
    Say(ui, problem);
    return false;
  }
  return StartHelp(command, programFolder);
}

bool ModifyTheAlarm(const std::filesystem::path& folder, const std::filesystem::path& example,
                    const std::vector<std::string>& editor, const std::string& searchPath, const OpenerDialogs& ui) {
  const std::filesystem::path script = folder / kAlarmScript;
  std::error_code ec;
  if (!std::filesystem::exists(script, ec)) {
    const QString question =
        AppText("CTW_Alarm_Create_Question",
                "There is no alarm script in %1. Create one from the example and open it?")
            .arg(PathText(std::filesystem::absolute(folder, ec)));
    // A missing confirm_ counts as No, so nothing is created unless a person agrees.
    if (!ui.confirm_ || !ui.confirm_(question)) return false;
    std::string why;
    switch (CreateAlarmScript(folder, example, why)) {
      case ScriptCopy::Created:
      // Exists is treated like Created: either way a script is there to open.
      case ScriptCopy::Exists:
        break;
      case ScriptCopy::NoExample:
        Say(ui, AppText("CTW_Alarm_Example_Missing", "The example alarm script was not found: %1")
                    .arg(PathText(example)));
        return false;
      case ScriptCopy::Failed:
        Say(ui, AppText("CTW_Alarm_Create_Failed", "The alarm script cannot be created: %1")
                    .arg(PathText(script) + QStringLiteral(": ") + QString::fromStdString(why)));
        return false;
    }
  }
  // The editor's first element is the program looked up on searchPath. An empty command, a program
  // not found and a failed start all give the same no-opener box.
  if (editor.empty() || FindProgram(editor.front(), searchPath).empty()) {
    Say(ui, NoOpenerText(PathText(script)));
    return false;
  }
  if (!EditTheAlarm(folder, editor)) {
    Say(ui, NoOpenerText(PathText(script)));
    return false;
  }
  return true;
}

}  // namespace Velmara
