#pragma once
// Test fixture: the tests' own catalogue (texts "EN " + token, "IT " + token), in English,
// with the local clock on UTC so date texts are fixed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "TestCatalogue.hpp"
#include "catalogue/Dictionary.hpp"

namespace Velmara::Test {

class ViewsCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestCatalogue();
    SetCurrentLanguage(0);
    if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    SetCurrentLanguage(0);
    if (oldTz_)
      setenv("TZ", oldTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> oldTz_;
};

}  // namespace Velmara::Test
