#pragma once
// The test catalogue of ResourceSet, written and loaded for tests beyond the catalogue's.

#include <filesystem>

#include "TempDir.hpp"

namespace Velmara::Test {

// Writes ResourceSet(bigParams) into dir/"XML" and loads it; fails the running test when loading fails.
std::filesystem::path LoadTestCatalogue(const TempDir& dir, int bigParams = 0);

// Loads the test catalogue once for the whole test program (kept until exit) and returns
// its folder.
std::filesystem::path UseTestCatalogue();

}  // namespace Velmara::Test
