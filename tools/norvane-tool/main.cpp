// norvane-tool: the command-line companion of Norvane Monitor.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CatalogueCommand.hpp"
#include "ToolCommands.hpp"
#include "ToolOptions.hpp"
#include "base/LockedLog.hpp"
#include "base/Version.hpp"

int main(int argc, char** argv) {
  // Standard output is for results; the logs go to standard error.
  Velmara::ActivityLog().SetFallback(Velmara::LockedLog::Fallback::StdErr);
  Velmara::SerCommLog().SetFallback(Velmara::LockedLog::Fallback::StdErr);
  using Action = Velmara::Tool::ToolChoice::Action;
  // Only the words after the program's name are checked, and the choice is made before any command
  // runs.
  const auto choice = Velmara::Tool::ChooseToolAction(std::vector<std::string>(argv + 1, argv + argc));
  switch (choice.action) {
    case Action::Help:
      // An empty text asks for the usage of the whole program; otherwise only the named command's
      // usage is printed.
      std::fputs(Velmara::Tool::ToolUsage(choice.text.empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{choice.text})
                     .c_str(),
                 stdout);
      return 0;
    case Action::Version:
      std::printf("norvane-tool %s\n", Velmara::kProgramVersion);
      return 0;
    case Action::Refuse:
      std::fprintf(stderr, "norvane-tool: %s\n", choice.text.c_str());
      return 2;
    case Action::Run:
      break;
  }
  // The command's own arguments start at argv + 2, so argc - 2 counts them.
  const std::string command = argv[1];
  try {
    if (command == "catalogue") return Velmara::Tool::RunCatalogueCommand(argc - 2, argv + 2);
    // A negative result means the command name was not recognised and falls through to the usage;
    // zero or more is the exit code.
    const int handled = Velmara::Tool::RunMoreCommands(command, argc - 2, argv + 2);
    if (handled >= 0) return handled;
  } catch (const std::exception& e) {
    // A thrown std::exception ends as one line on standard error with exit code 1, kept apart from
    // the 2 of usage errors.
    std::fprintf(stderr, "norvane-tool: %s\n", e.what());
    return 1;
  }
  std::fputs(Velmara::Tool::ToolUsage().c_str(), stderr);
  return 2;
}
