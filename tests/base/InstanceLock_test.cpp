#include "base/InstanceLock.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDir.hpp"

namespace VL = Velmara;

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstEnds) {
  VL::Test::TempDir dir;
  const auto file = dir / "lock";
  std::string why;
  auto first = std::make_unique<VL::InstanceLock>();
  VL::InstanceLock second;

  const auto taken = first->Take(file, why);
  const auto refused = second.Take(file, why);
  first.reset();
  const auto takenLater = second.Take(file, why);

  EXPECT_EQ(taken, VL::InstanceLock::Result::Taken);
  EXPECT_EQ(refused, VL::InstanceLock::Result::HeldByAnother);
  EXPECT_EQ(takenLater, VL::InstanceLock::Result::Taken);
}

TEST(InstanceLock, UnreachableFolderFailsWithTheReason) {
  VL::Test::TempDir dir;
  VL::InstanceLock lock;
  std::string why;

  const auto result = lock.Take(dir / "missing" / "lock", why);

  EXPECT_EQ(result, VL::InstanceLock::Result::Failed);
  EXPECT_NE(why.find("missing"), std::string::npos);
}
