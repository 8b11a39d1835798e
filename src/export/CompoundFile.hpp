#pragma once
// Saves one stream as an OLE compound file, replacing the target only when all went well.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Velmara::YExcel {

// Written through the atomic writer. False, with the reason in error, when any step fails;
// the target is then as it was and the temporary file is gone.
// The stream is the pieces one after the other.
bool SaveCompoundFile(const std::filesystem::path& target, const char* streamName,
                      const std::vector<std::span<const std::uint8_t>>& pieces, std::string& error);

}  // namespace Velmara::YExcel
