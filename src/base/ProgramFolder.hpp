#pragma once
// Where the running program lives, and where its shared files (the "XML" catalogue, the
// example and help scripts, the help pages) are found.

#include <filesystem>
#include <string>
#include <vector>

namespace Velmara {

// The folder of the running binary (from /proc/self/exe); "." when it cannot be read.
std::filesystem::path ProgramFolder();

// The folders that may hold the shared files, in the order they are tried: beside the binary
// (the build folder, trees installed before the shared files moved), then
// ../share/norvane-monitor from it (an installed tree, the package).
std::vector<std::filesystem::path> DataFolderCandidates(const std::filesystem::path& programFolder);

// The first candidate holding an "XML" folder; empty when none does.
std::filesystem::path FindDataFolder(const std::vector<std::filesystem::path>& candidates);

// The shared files' folder of the running program; ProgramFolder() when no candidate has
// them, so that a failing load names the usual place.
std::filesystem::path DataFolder();

// The resource folder: DataFolder() / "XML".
std::filesystem::path ResourceFolder();

// Empty when the resource folder was found; otherwise a text naming every folder tried,
// to add to the message of the failed load.
std::string ResourceSearchNote();

}  // namespace Velmara
