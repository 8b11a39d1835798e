#pragma once
// Saves one stream as an OLE compound file, replacing the target only when all went well.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velmara::YExcel {

// Written through the atomic writer. False, with the reason in error, when any step fails;
// the target is then as it was and the temporary file is gone.
bool SaveCompoundFile(const std::filesystem::path& target, const char* streamName,
                      const std::vector<std::uint8_t>& data, std::string& error);

}  // namespace Velmara::YExcel
