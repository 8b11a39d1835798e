#pragma once
// Where the running program lives: its logs and its "XML" resource folder sit there.

#include <filesystem>

namespace Velmara {

// The folder of the running binary (from /proc/self/exe); "." when it cannot be read.
std::filesystem::path ProgramFolder();

// The resource folder: ProgramFolder() / "XML".
std::filesystem::path ResourceFolder();

}  // namespace Velmara
