#pragma once
// The "doc" and "settings" commands of the command-line companion: look into, convert and
// make network documents, and look into settings files, without windows.

namespace Velmara::Tool {

// argv holds the words after "doc": show FILE | convert IN OUT |
// new OUT --instrument ADDR:MODEL[:NAME] ... [--rx on|off]. 0 on success, 1 when a file
// cannot be read or written, 2 for a usage error.
int RunDocCommand(int argc, char** argv);

// argv holds the words after "settings": show FILE.
int RunSettingsCommand(int argc, char** argv);

// The usage lines of both commands.
void PrintDocUsage();

}  // namespace Velmara::Tool
