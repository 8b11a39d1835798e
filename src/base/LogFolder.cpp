/*
 * Lists the folders the process logs may go to, reading the environment through an injected
 * lookup, and opens all three logs in the first folder that takes them, collecting one reason for
 * each folder refused.
 */
#include "base/LogFolder.hpp"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include "base/LockedLog.hpp"

namespace Velmara {

namespace {

std::filesystem::path Absolute(const char* value) {
  // Only values starting with '/' count, so a relative path never depends on the current
  // directory.
  if (value == nullptr || *value == '\0' || *value != '/') return {};
  return value;
}

}  // namespace

std::vector<std::filesystem::path> LogFolderCandidates(const std::filesystem::path& programFolder,
                                                       const EnvLookup& env) {
  std::vector<std::filesystem::path> folders{programFolder};
  if (auto own = Absolute(env("NORVANE_LOG_DIR")); !own.empty()) folders.push_back(own);
  if (const char* logs = env("LOGS_DIRECTORY"); logs != nullptr) {
    const std::string_view all(logs);
    // Folders are joined by ':' and only the first is kept, e.g. "/var/log/a:/var/log/b" gives
    // /var/log/a.
    const std::string first(all.substr(0, all.find(':')));
    if (auto folder = Absolute(first.c_str()); !folder.empty()) folders.push_back(folder);
  }
  if (auto state = Absolute(env("XDG_STATE_HOME")); !state.empty()) {
    folders.push_back(state / "norvane-monitor");
  } else if (auto home = Absolute(env("HOME")); !home.empty()) {
    folders.push_back(home / ".local" / "state" / "norvane-monitor");
  }
  return folders;
}

LogPlacement OpenProcessLogsIn(const std::vector<std::filesystem::path>& candidates) {
  LogPlacement placement;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const auto& folder = candidates[i];
    std::error_code ec;
    // Creating a folder that already exists succeeds, so ec stays clear for it.
    if (i > 0) std::filesystem::create_directories(folder, ec);
    if (ec) {
      placement.refusals.push_back(folder.string() + ": " + ec.message());
      continue;
    }
    const std::pair<LockedLog*, const char*> logs[] = {
        {&ErrorLog(), kErrorLogName}, {&ActivityLog(), kActivityLogName}, {&SerCommLog(), kSerCommLogName}};
    std::string refusal;
    for (const auto& [log, name] : logs) {
      if (!log->Open(folder / name)) {
        refusal = (folder / name).string() + ": " + std::strerror(errno);
        break;
      }
    }
    if (refusal.empty()) {
      placement.folder = folder;
      return placement;
    }
    // Logs opened here before the refusal are closed, so none stays in a rejected folder.
    for (const auto& [log, name] : logs) log->Close();
    placement.refusals.push_back(refusal);
  }
  return placement;
}

}  // namespace Velmara
