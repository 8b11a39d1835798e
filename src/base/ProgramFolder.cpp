#include "base/ProgramFolder.hpp"

#include <system_error>

namespace Velmara {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return ".";
  return exe.parent_path();
}

std::filesystem::path ResourceFolder() { return ProgramFolder() / "XML"; }

}  // namespace Velmara
