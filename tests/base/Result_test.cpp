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

// The code tells a window why without reading the text; a failure without one is invalid
// input, and a failure never carries the ok code.
TEST(Result, AFailureKeepsItsReasonCode) {
  const Result busy = Result::Fail(Reason::LineBusy, L"the serial line is busy; try again");
  const Result plain = Result::Fail(L"not an instrument address");
  const Result none = Result::Fail(Reason::None, L"odd");

  EXPECT_EQ(Result::Ok().Code(), Reason::None);
  EXPECT_EQ(busy.Code(), Reason::LineBusy);
  EXPECT_EQ(busy.Why(), L"the serial line is busy; try again");
  EXPECT_EQ(plain.Code(), Reason::Invalid);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Code(), Reason::Invalid);
  EXPECT_NE(busy, Result::Fail(Reason::NoAccess, L"the serial line is busy; try again"));
}

}  // namespace
}  // namespace Velmara
