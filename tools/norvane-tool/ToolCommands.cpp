/*
 * Passes the four commands of this group to their handlers and returns -1 for any other name,
 * leaving that name to the caller.
 */
#include "ToolCommands.hpp"

#include "DocCommands.hpp"
#include "HistoryCommands.hpp"

namespace Velmara::Tool {

int RunMoreCommands(const std::string& command, int argc, char** argv) {
  if (command == "doc") return RunDocCommand(argc, argv);
  if (command == "settings") return RunSettingsCommand(argc, argv);
  if (command == "history") return RunHistoryCommand(argc, argv);
  if (command == "export-xls") return RunExportXlsCommand(argc, argv);
  return -1;
}

}  // namespace Velmara::Tool
