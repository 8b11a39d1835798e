#pragma once
// `norvane-tool catalogue`: prints the instrument catalogue that was loaded.

namespace Velmara::Tool {

int RunCatalogueCommand(int argc, char** argv);

}  // namespace Velmara::Tool
