#pragma once
// The words each command of the companion accepts, checked before the command runs: --help
// and --version are answered for every command, and a word starting with '-' that is not
// one of the command's options is refused, so it never reaches a command as a file name.

#include <string>
#include <vector>

namespace Velmara::Tool {

struct ToolChoice {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  // Help: the command whose usage to print ("" for all); Refuse: the one-line reason.
  std::string text;
};

// words: the arguments after the program's name.
ToolChoice ChooseToolAction(const std::vector<std::string>& words);

// The usage of the named commands ("catalogue", "doc", "settings", "history", "export-xls");
// of the whole program for none.
std::string ToolUsage(const std::vector<std::string>& commands = {});

}  // namespace Velmara::Tool
