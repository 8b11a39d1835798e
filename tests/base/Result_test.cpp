#include <gtest/gtest.h>

#include "base/Result.hpp"

namespace Velmara {
namespace {

Result Check(int value) {
  if (value < 0) return Result::Fail(L"negative value");
  return {};
}

TEST(Result, OkHasNoReasonAndAFailureKeepsIts) {
  const Result good = Check(1);
  const Result bad = Check(-1);

  EXPECT_TRUE(good.ok());
  EXPECT_EQ(good.Why(), L"");
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.Why(), L"negative value");
  EXPECT_NE(good, bad);
}

}  // namespace
}  // namespace Velmara
