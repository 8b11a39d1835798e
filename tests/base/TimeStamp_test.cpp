#include "base/TimeStamp.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace VL = Velmara;

namespace {
// Runs the test body on UTC so local times are known.
class TimeStampText : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};
}  // namespace

TEST_F(TimeStampText, FieldsAreTwoDigitsWithYearModulo100) {
  // 4 March 2011 09:05:03 UTC
  const std::time_t t = 1299229503;

  EXPECT_EQ(VL::TimeStampTextA(t), "1299229503 09:05:03 03/04/11");
  EXPECT_EQ(VL::TimeStampText(t), L"1299229503 09:05:03 03/04/11");
}

TEST_F(TimeStampText, EpochStart) {
  EXPECT_EQ(VL::TimeStampTextA(0), "0 00:00:00 01/01/70");
}
