#pragma once
// The start-up loading sequence of the dictionary and the catalogue.

#include <filesystem>
#include <string>

namespace Velmara {

// Loads, in order, the dictionary, its completeness check, groups, sub groups, rems,
// parameters and instruments from the folder, starting from empty tables. Returns the empty
// text on success; otherwise the text that ends the program (also written to the error
// log), and every table is left empty.
std::wstring LoadXmlResources(const std::filesystem::path& folder, bool verbose);

// Empties every catalogue table and the dictionary (the program's token registry stays).
void ClearCatalogue();

}  // namespace Velmara
