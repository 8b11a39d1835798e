/*
 * Tests InstanceLock as a lock on a file that one holder at a time may take. A second Take is
 * refused while the first holder lives and succeeds once it is destroyed, an unusable path fails
 * with a reason, and PathFor names a lock file per resource.
 */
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
  // Destroying the first holder is what frees the lock; no explicit release is called.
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

// Each resource has a file of its own, named the same by every instance, holding the path it
// stands for.
TEST(InstanceLock, ResourceLocksAreNamedByKindAndPath) {
  VL::Test::TempDir dir;
  const auto document = VL::InstanceLock::PathFor(dir.Path(), "document", "/srv/line1/plant.vlxd");
  std::string why;
  VL::InstanceLock lock;

  // The third argument is written into the lock file, followed by a newline, as the last
  // expectation shows.
  const auto taken = lock.Take(document, why, "/srv/line1/plant.vlxd");

  EXPECT_EQ(taken, VL::InstanceLock::Result::Taken);
  EXPECT_EQ(document, VL::InstanceLock::PathFor(dir.Path(), "document", "/srv/line1/plant.vlxd"));
  EXPECT_NE(document, VL::InstanceLock::PathFor(dir.Path(), "document", "/srv/line2/plant.vlxd"));
  EXPECT_NE(document, VL::InstanceLock::PathFor(dir.Path(), "device", "/srv/line1/plant.vlxd"));
  // rfind with position 0 checks that the file name starts with the prefix.
  EXPECT_EQ(document.filename().string().rfind("norvane-document-", 0), 0u);
  EXPECT_EQ(VL::Test::ReadFile(document), "/srv/line1/plant.vlxd\n");
}
