#include "ToolCommands.hpp"

#include <cstdio>

namespace Velmara::Tool {

int RunMoreCommands(const std::string&, int, char**) { return -1; }

void PrintMoreUsage() {}

}  // namespace Velmara::Tool
