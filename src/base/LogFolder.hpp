#pragma once
// Where the three process logs go. Beside the binary when that folder takes them (the build
// folder, a tree installed for its user), as always; a binary in /usr/bin cannot write there,
// so the program falls back on the folders Linux keeps for logs.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Velmara {

// Reads an environment variable; null when unset.
using EnvLookup = std::function<const char*(const char*)>;

// The folders to try, in order: the program folder, $NORVANE_LOG_DIR, the first folder of
// $LOGS_DIRECTORY (set by systemd's LogsDirectory=), then $XDG_STATE_HOME/norvane-monitor or
// $HOME/.local/state/norvane-monitor. Unset, empty or relative values are skipped.
std::vector<std::filesystem::path> LogFolderCandidates(const std::filesystem::path& programFolder,
                                                       const EnvLookup& env);

struct LogPlacement {
  std::filesystem::path folder;  // where the logs are open; empty when no folder took them
  std::vector<std::string> refusals;  // "FOLDER: reason", for each folder tried before
};

// Opens the three process logs in the first candidate where all three open, making the
// folder when missing (never the first one, the program's own). When none takes them the
// logs stay on their fallback streams.
LogPlacement OpenProcessLogsIn(const std::vector<std::filesystem::path>& candidates);

}  // namespace Velmara
