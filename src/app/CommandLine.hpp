#pragma once
// The program's command line: options given with a leading slash or dash, each with the
// value "TRUE" or the plain parameter that follows it, and the file to open.

#include <map>
#include <string>
#include <vector>

namespace Velmara {

struct CommandLine {
  std::map<std::string, std::string> options_;
  std::string file_;  // the first plain parameter; empty: a new document

  bool Has(const std::string& option) const { return options_.count(option) != 0; }
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace Velmara
