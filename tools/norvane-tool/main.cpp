// norvane-tool: the command-line companion of Norvane Monitor.

#include <cstdio>
#include <exception>
#include <string>

#include "CatalogueCommand.hpp"
#include "base/LockedLog.hpp"
#include "ToolCommands.hpp"

namespace {

int Usage() {
  std::fputs(
      "usage: norvane-tool COMMAND [ARGS]\n"
      "commands:\n"
      "  catalogue [--lang ID]   print the instrument models, parameters and alarms\n",
      stderr);
  Velmara::Tool::PrintMoreUsage();
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Standard output is for results; the logs go to standard error.
  Velmara::ActivityLog().SetFallback(Velmara::LockedLog::Fallback::StdErr);
  Velmara::SerCommLog().SetFallback(Velmara::LockedLog::Fallback::StdErr);
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  try {
    if (command == "catalogue") return Velmara::Tool::RunCatalogueCommand(argc - 2, argv + 2);
    const int handled = Velmara::Tool::RunMoreCommands(command, argc - 2, argv + 2);
    if (handled >= 0) return handled;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "norvane-tool: %s\n", e.what());
    return 1;
  }
  return Usage();
}
