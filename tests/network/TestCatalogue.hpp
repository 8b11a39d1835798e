#pragma once
// A small catalogue written by the tests themselves: two languages, four groups' worth of
// parameters and three models.
//   K631B5: P_T (reading, shown), P_H (reading, pad), P_U (reading, UChr),
//           P_SET1 (setting, UChr), P_SET2 (setting, TperD), P_BIT (setting, Bit)
//   K632B1: P_T, P_SET1
//   KBIG:   `bigParams` generated parameters (readings and settings in turn), when asked

#include <filesystem>

#include "TempDir.hpp"

namespace Velmara::Test {

// Writes the files into dir/"XML" and loads them; fails the running test when loading fails.
std::filesystem::path LoadTestCatalogue(const TempDir& dir, int bigParams = 0);

// Loads the test catalogue once for the whole test program (kept until exit) and returns
// its folder.
std::filesystem::path UseTestCatalogue();

}  // namespace Velmara::Test
