#pragma once
// The commands of later layers, each in its own file; this table dispatches to them.

#include <string>

namespace Velmara::Tool {

// Runs the command when it is one of the later layers' commands; -1 when unknown.
int RunMoreCommands(const std::string& command, int argc, char** argv);

}  // namespace Velmara::Tool
