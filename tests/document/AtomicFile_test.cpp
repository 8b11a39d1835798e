/*
 * Checks the atomic file writer: a successful write replaces the target's content and leaves only
 * that file in the folder, and a failed write returns false, fills the error text and leaves the
 * folder as it was. Entries are counted directly in the folder to show that no temporary file is
 * left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.hpp"
#include "document/AtomicFile.hpp"

namespace Velmara {
namespace {

std::size_t EntriesIn(const std::filesystem::path& folder) {
  std::size_t n = 0;
  // Counts every entry, files and folders alike, without recursing into subfolders.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicFile, ReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  Velmara::Test::TempDir dir;
  const auto target = dir.Write("net.vlxd", "old content");

  EXPECT_TRUE(WriteFileAtomically(target, "new"));

  EXPECT_EQ(Velmara::Test::ReadFile(target), "new");
  // A count of one means the write left no temporary file beside the target.
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(AtomicFile, FailureLeavesTheTargetAndTheFolderAsTheyWere) {
  Velmara::Test::TempDir dir;
  // The target path is an existing folder with content inside, so the write cannot replace it.
  const auto blocker = dir / "is-a-folder.vlxd";
  std::filesystem::create_directories(blocker / "inside");
  std::string error;

  EXPECT_FALSE(WriteFileAtomically(blocker, "data", &error));
  // The second target's parent folder does not exist, so this write also fails.
  EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "x.vlxd", "data", &error));

  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(blocker / "inside"));
  // The only entry left is the blocker folder itself, with its inner folder still there.
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

}  // namespace
}  // namespace Velmara
