#include "app/HelpLaunchers.hpp"

#include "app/AppMenus.hpp"
#include "network/Scripts.hpp"

namespace Velmara {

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

}  // namespace Velmara
