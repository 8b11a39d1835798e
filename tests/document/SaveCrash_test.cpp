/*
 * Checks that saving is atomic in both stored forms. A child process saves a large document and is
 * killed at a random moment; afterwards the target must hold exactly the old or the new bytes. The
 * next save must also leave no temporary file behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "SampleDoc.hpp"
#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "base/Utf8.hpp"
#include "document/LegacyDocument.hpp"
#include "document/PortableSerialize.hpp"

namespace Velmara {
namespace {

// Counts the folder's entries whose name contains ".tmp" anywhere, folders included.
int TemporariesIn(const std::filesystem::path& folder) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    n += e.path().filename().string().find(".tmp") != std::string::npos;
  return n;
}

struct SaveForm {
  const char* label;
  const char* name;
  bool (*save)(VlxDocF&, const std::wstring&);
};

// Each form pairs a test name, a file name and a save call; the XML form passes true to
// PortableSerialize to make it save.
const SaveForm kForms[] = {
    {"Xml", "net.vlxd", [](VlxDocF& d, const std::wstring& p) { return PortableSerialize(d, p, true); }},
    {"Legacy", "net.vlx", [](VlxDocF& d, const std::wstring& p) { return SaveLegacyDocument(d, p); }},
};

class SaveCrashTest : public ::testing::TestWithParam<SaveForm> {};

// A save killed at any moment leaves the old file byte for byte or the new one complete,
// and the next save removes the temporary the killed one left.
TEST_P(SaveCrashTest, KilledSaveLeavesOldOrNewFileAndNoTemporaryAfterTheNextSave) {
  Velmara::Test::UseTestCatalogue();
  Velmara::Test::TempDir dir;
  const auto target = dir / GetParam().name;
  const std::wstring path = FromUtf8(target.string());
  VlxDocF oldDoc;
  Velmara::Test::FillLarge(oldDoc, 1);
  VlxDocF newDoc;
  Velmara::Test::FillLarge(newDoc, 2);
  // Saving new and then old captures both byte images and leaves the old one in place. They must
  // differ, or the check after each kill could not tell them apart.
  ASSERT_TRUE(GetParam().save(newDoc, path));
  const std::string newBytes = Velmara::Test::ReadFile(target);
  ASSERT_TRUE(GetParam().save(oldDoc, path));
  const std::string oldBytes = Velmara::Test::ReadFile(target);
  ASSERT_NE(oldBytes, newBytes);

  const auto start = std::chrono::steady_clock::now();
  // The timed save sets the delay range for the kill: 0 to 1.25 times its length. A save of 80000
  // µs, for example, gives delays up to 100000 µs, so some kills land after the child has
  // finished.
  ASSERT_TRUE(GetParam().save(newDoc, path));
  const auto saveMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
          .count();
  // A fixed seed gives the same delays each time the test runs.
  std::mt19937 random(20261213);
  std::uniform_int_distribution<long> delay(0, saveMicros + saveMicros / 4);
  for (int run = 0; run < 60; ++run) {
    // Restoring the old file is also the next save after the previous killed one, so the zero
    // temporary count checks that it removed the leftover.
    ASSERT_TRUE(GetParam().save(oldDoc, path));
    ASSERT_EQ(TemporariesIn(dir.Path()), 0) << "run " << run;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the exit handlers of the forked copy of the test
    // framework.
    if (child == 0) _exit(GetParam().save(newDoc, path) ? 0 : 1);
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    // waitpid reaps the child before the file is read, so no writer is left.
    int status = 0;
    ::waitpid(child, &status, 0);

    const std::string now = Velmara::Test::ReadFile(target);
    ASSERT_TRUE(now == oldBytes || now == newBytes) << "run " << run << ", " << now.size() << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, SaveCrashTest, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<SaveForm>& form) { return std::string(form.param.label); });

}  // namespace
}  // namespace Velmara
