/*
 * Writes the ResourceSet files into a temporary folder and loads them through LoadXmlResources,
 * either into a given TempDir or once for the whole test program.
 */
#include "TestCatalogue.hpp"

#include <gtest/gtest.h>

#include "ResourceSet.hpp"
#include "catalogue/LoadXmlResources.hpp"

namespace Velmara::Test {

std::filesystem::path LoadTestCatalogue(const TempDir& dir, int bigParams) {
  const std::filesystem::path folder = ResourceSet(bigParams).Write(dir);
  const std::wstring failure = LoadXmlResources(folder, false);
  EXPECT_EQ(failure, L"") << "the test catalogue does not load";
  return folder;
}

std::filesystem::path UseTestCatalogue() {
  static TempDir* dir = nullptr;
  static std::filesystem::path folder;
  // Later calls reuse the first load; the TempDir is never deleted, so its folder stays on disk
  // for every later test.
  if (dir != nullptr) return folder;
  dir = new TempDir();  // lives until exit
  folder = LoadTestCatalogue(*dir, 40);
  return folder;
}

}  // namespace Velmara::Test
