#pragma once
// The commands that hand a file to the desktop: the two help commands, each a script of
// the "Scripts" folder that picks the page of the session's language and shows it with
// xdg-open, and "Modify the alarm program", which opens the document's alarm script in the
// desktop's text editor. When the desktop cannot do it (no script, no opener) a message
// box says so: an error-log line alone leaves the person clicking a dead menu.

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Velmara {

// What these commands ask of the person.
struct OpenerDialogs {
  // A question with Yes and No; true for Yes.
  std::function<bool(const QString& question)> confirm_;
  std::function<void(const QString& text)> box_;
};

// The script a help command starts: "LngPick.bat" for the instrument user manuals,
// "LngPickHlp.bat" for the program's help; null for any other command.
const char* HelpScript(int command);

// Starts programFolder/"Scripts"/HelpScript(command). False when it could not be started (a
// missing script, say): the error log says why.
bool StartHelp(int command, const std::filesystem::path& programFolder);

// Why a help command cannot show its page, as the person reads it: its script is missing,
// or no xdg-open is found on `searchPath` (a $PATH value); empty when it can.
QString HelpProblem(int command, const std::filesystem::path& programFolder, const std::string& searchPath);

// The help command: HelpProblem in a box, else StartHelp.
bool RunHelp(int command, const std::filesystem::path& programFolder, const std::string& searchPath,
             const OpenerDialogs& ui);

// "No program to open <file> was found. Install xdg-utils (xdg-open) or open the file yourself."
QString NoOpenerText(const QString& file);

// "Modify the alarm program". Without folder/"alarm.bat" it offers to create one from the
// example (never replacing a script); then it opens the script with `editor` (program
// first), or says in a box that no such program is found on `searchPath`. True when the
// editor started.
bool ModifyTheAlarm(const std::filesystem::path& folder, const std::filesystem::path& example,
                    const std::vector<std::string>& editor, const std::string& searchPath, const OpenerDialogs& ui);

}  // namespace Velmara
