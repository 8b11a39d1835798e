#include "app/CommandLine.hpp"

namespace Velmara {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::string lastOption;
  for (const std::string& arg : arguments) {
    if (arg.size() > 1 && (arg[0] == '-' || arg[0] == '/') && arg.find('/', 1) == std::string::npos) {
      // "--x" and "-x" name the same option.
      const std::size_t start = arg.find_first_not_of("-/");
      if (start == std::string::npos) continue;
      std::string name = arg.substr(start);
      line.options_[name] = "TRUE";
      lastOption = name;
      continue;
    }
    if (!lastOption.empty()) {
      line.options_[lastOption] = arg;
      lastOption.clear();
    }
    // A plain parameter still names the file, as after any option.
    if (line.file_.empty()) line.file_ = arg;
  }
  return line;
}

}  // namespace Velmara
