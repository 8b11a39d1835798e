/*
 * Finds the running binary through /proc/self/exe and looks beside it, then in its ../share
 * folder, for the first folder with an XML subfolder. Each call searches anew.
 */
#include "base/ProgramFolder.hpp"

#include <system_error>

namespace Velmara {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return ".";
  return exe.parent_path();
}

std::vector<std::filesystem::path> DataFolderCandidates(const std::filesystem::path& programFolder) {
  // lexically_normal folds the "..": /opt/x/bin gives /opt/x/share/norvane-monitor.
  return {programFolder, (programFolder / ".." / "share" / "norvane-monitor").lexically_normal()};
}

std::filesystem::path FindDataFolder(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& folder : candidates) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder / "XML", ec)) return folder;
  }
  return {};
}

std::filesystem::path DataFolder() {
  const auto found = FindDataFolder(DataFolderCandidates(ProgramFolder()));
  return found.empty() ? ProgramFolder() : found;
}

std::filesystem::path ResourceFolder() { return DataFolder() / "XML"; }

std::string ResourceSearchNote() {
  const auto candidates = DataFolderCandidates(ProgramFolder());
  if (!FindDataFolder(candidates).empty()) return {};
  std::string note = " (no XML folder in";
  // Two candidates give " (no XML folder in /a nor in /b)".
  for (std::size_t i = 0; i < candidates.size(); ++i)
    note += (i == 0 ? " " : " nor in ") + candidates[i].string();
  return note + ")";
}

}  // namespace Velmara
