/*
 * Runs a table of argument lists through CommandLine::Parse. Each case checks the file found,
 * whether the nologo option is present, the option's value, and whether the shell should make a
 * new file or open one.
 */
#include "framework/CommandLine.hpp"

#include <gtest/gtest.h>

namespace Velmara {
namespace {

struct LineCase {
  const char* name;
  QStringList arguments;
  const char* file;
  bool nologo;
  // The value is the word after the option ("plant.vlxd" after "-nologo"), or "TRUE" when the
  // option comes last.
  const char* nologoValue;
};

class CommandLineParse : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineParse, FindsOptionsTheirValuesAndTheFile) {
  const CommandLine line = CommandLine::Parse(GetParam().arguments);

  EXPECT_EQ(line.File(), GetParam().file);
  EXPECT_EQ(line.Has("nologo"), GetParam().nologo);
  EXPECT_EQ(line.Value("nologo"), GetParam().nologoValue);
  // A new file is expected exactly when no file name was found.
  EXPECT_EQ(line.ShellCommand(), *GetParam().file == '\0' ? CommandLine::Shell::FileNew
                                                           : CommandLine::Shell::FileOpen);
}

// Option names are case-sensitive, a lone dash is a plain word, and slash-led words that are
// absolute paths count as files. The word after an option is both its value and the file.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParse,
    ::testing::Values(
        LineCase{"Nothing", {}, "", false, ""},
        LineCase{"FileOnly", {"plant.vlxd"}, "plant.vlxd", false, ""},
        LineCase{"SlashOption", {"/nologo"}, "", true, "TRUE"},
        LineCase{"DashOptionThenFile", {"-nologo", "plant.vlxd"}, "plant.vlxd", true,
                 "plant.vlxd"},
        LineCase{"FileThenOption", {"plant.vlxd", "-nologo"}, "plant.vlxd", true, "TRUE"},
        LineCase{"FirstPlainIsTheFile", {"a.vlx", "b.vlxd"}, "a.vlx", false, ""},
        LineCase{"CaseCounts", {"-NOLOGO"}, "", false, ""},
        LineCase{"LoneDashIsPlain", {"-"}, "-", false, ""},
        LineCase{"AbsolutePathIsTheFile", {"/srv/plant/plant.vlxd"}, "/srv/plant/plant.vlxd", false, ""},
        LineCase{"SlashOptionThenAbsolutePath", {"/nologo", "/srv/plant.vlxd"}, "/srv/plant.vlxd", true,
                 "/srv/plant.vlxd"},
        LineCase{"AbsolutePathThenSlashOption", {"/srv/plant.vlxd", "/nologo"}, "/srv/plant.vlxd", true, "TRUE"},
        LineCase{"ExistingEntryAtTheRootIsAPath", {"/tmp"}, "/tmp", false, ""},
        LineCase{"DashWordWithSlashesStaysAnOption", {"-nologo/x"}, "", false, ""}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace Velmara
