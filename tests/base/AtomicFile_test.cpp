/*
 * Exercises WriteFileAtomically, which replaces a target file as a whole. The tests check the
 * result on success, the untouched folder on each kind of failure, the permission bits of replaced
 * and new files, and the cleanup of leftover temporaries named after the target.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "TempDir.hpp"
#include "base/AtomicFile.hpp"

namespace Velmara {
namespace {

// Lists the bare names in a folder so a test can prove that no temporary file was left beside the
// target.
std::set<std::string> EntriesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

mode_t ModeOf(const std::filesystem::path& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  // Keeps the permission and special bits and drops the file type bits of st_mode.
  return st.st_mode & 07777;
}

TEST(AtomicFile, ReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  Velmara::Test::TempDir dir;
  const auto target = dir.Write("net.vlxd", "old content");

  EXPECT_TRUE(WriteFileAtomically(target, "new"));

  EXPECT_EQ(Velmara::Test::ReadFile(target), "new");
  EXPECT_EQ(EntriesIn(dir.Path()), std::set<std::string>{"net.vlxd"});
}

TEST(AtomicFile, FailureLeavesTheTargetAndTheFolderAsTheyWere) {
  Velmara::Test::TempDir dir;
  const auto blocker = dir / "is-a-folder.vlxd";
  std::filesystem::create_directories(blocker / "inside");
  const auto kept = dir.Write("kept.xls", "old");
  std::string error;

  // Three failures in turn: the target is a non-empty folder, the parent folder is missing, and
  // the write callback refuses with a reason that must reach error.
  EXPECT_FALSE(WriteFileAtomically(blocker, "data", &error));
  EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "x.vlxd", "data", &error));
  EXPECT_FALSE(WriteFileAtomically(
      kept, [](int, std::string& why) { return why = "disk full", false; }, &error));

  EXPECT_NE(error.find("disk full"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(blocker / "inside"));
  EXPECT_EQ(Velmara::Test::ReadFile(kept), "old");
  EXPECT_EQ(EntriesIn(dir.Path()), (std::set<std::string>{"is-a-folder.vlxd", "kept.xls"}));
}

TEST(AtomicFile, ReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  Velmara::Test::TempDir dir;
  const auto old = dir.Write("old.vlxd", "x");
  ::chmod(old.c_str(), 0640);
  // Under umask 027 the new file and NewFileMode are both expected to give 0640; the old umask is
  // restored afterwards.
  const mode_t mask = ::umask(027);  // the test alone runs here; the writer only reads it

  ASSERT_TRUE(WriteFileAtomically(old, "y"));
  ASSERT_TRUE(WriteFileAtomically(dir / "new.vlxd", "y"));
  const mode_t fresh = NewFileMode();
  ::umask(mask);

  EXPECT_EQ(ModeOf(old), 0640u);
  EXPECT_EQ(ModeOf(dir / "new.vlxd"), 0640u);
  EXPECT_EQ(fresh, 0640u);
}

TEST(AtomicFile, NextSaveRemovesStaleTemporariesOfItsTargetOnly) {
  Velmara::Test::TempDir dir;
  const auto target = dir.Write("net.vlxd", "old");
  dir.Write(".net.vlxd.tmpAbC123", "killed save");
  dir.Write(".net.vlxd.tmpZz9999", "another");
  dir.Write(".other.vlxd.tmpAbC123", "other target");
  dir.Write(".net.vlxd.tmpToolong1", "not ours");
  // A save still running holds its temporary locked.
  const auto live = dir.Write(".net.vlxd.tmpLive00", "running save");
  // The exclusive flock marks this temporary as belonging to a save still in progress, so the
  // cleanup must leave it.
  const int fd = ::open(live.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileAtomically(target, "new"));
  ::close(fd);

  // Only the two temporaries of net.vlxd with a six-character suffix go; another target's
  // temporary, the longer suffix and the locked one stay.
  EXPECT_EQ(EntriesIn(dir.Path()),
            (std::set<std::string>{"net.vlxd", ".other.vlxd.tmpAbC123", ".net.vlxd.tmpToolong1",
                                   ".net.vlxd.tmpLive00"}));
}

}  // namespace
}  // namespace Velmara
