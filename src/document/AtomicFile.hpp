#pragma once
// Replacing a file without ever leaving it half written.

#include <filesystem>
#include <string>
#include <string_view>

namespace Velmara {

// Writes the bytes to a temporary file in the target's folder, flushes and syncs it,
// renames it over the target and syncs the folder. On failure the target is untouched,
// the temporary file is removed, `error` (when given) says why, and false is returned.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error = nullptr);

// Reads a whole file. False when it cannot be opened or read, or is larger than maxBytes.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes,
                   std::string* error = nullptr);

}  // namespace Velmara
