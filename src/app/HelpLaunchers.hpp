#pragma once
// The two help commands: each starts a script of the "Scripts" folder beside the program,
// without arguments and without waiting; the script picks the manual or help page of the
// session's language itself.

#include <filesystem>

namespace Velmara {

// The script a help command starts: "LngPick.bat" for the instrument user manuals,
// "LngPickHlp.bat" for the program's help; null for any other command.
const char* HelpScript(int command);

// Starts programFolder/"Scripts"/HelpScript(command). False when it could not be started (a
// missing script, say): the error log says why, nothing else is shown.
bool StartHelp(int command, const std::filesystem::path& programFolder);

}  // namespace Velmara
