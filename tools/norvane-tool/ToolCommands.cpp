#include "ToolCommands.hpp"

#include "DocCommands.hpp"

namespace Velmara::Tool {

int RunMoreCommands(const std::string& command, int argc, char** argv) {
  if (command == "doc") return RunDocCommand(argc, argv);
  if (command == "settings") return RunSettingsCommand(argc, argv);
  return -1;
}

void PrintMoreUsage() { PrintDocUsage(); }

}  // namespace Velmara::Tool
