#pragma once
// Test fixture: the default resource set, loaded before each test, in language 0.

#include <gtest/gtest.h>

#include "LogCapture.hpp"
#include "ResourceSet.hpp"
#include "TempDir.hpp"
#include "base/Utf8.hpp"
#include "catalogue/LoadXmlResources.hpp"

namespace Velmara::Test {

class LoadedCatalogue : public ::testing::Test {
 protected:
  // Replace files of set_ and call Reload() to load a variant.
  void SetUp() override { Reload(); }
  void Reload() {
    TempDir dir;
    ASSERT_EQ(ToUtf8(LoadXmlResources(set_.Write(dir), false)), "");
  }

  ResourceSet set_;
  AllLogs logs_;  // keeps the loads' log lines out of the test output
};

}  // namespace Velmara::Test
