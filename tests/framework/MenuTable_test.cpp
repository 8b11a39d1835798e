/*
 * Checks the helpers behind menu tables and document strings. CheckMenuTable names a table's first
 * fault, TopPopupCount counts top-level popups and RecentItemText numbers recent-file items.
 * DocString splits a newline-separated document string into fields and file-dialog filters.
 * Table-driven cases are parameterised tests named by their first field.
 */
#include "framework/MenuTable.hpp"

#include <gtest/gtest.h>

#include "framework/DocString.hpp"

namespace Velmara {
namespace {

struct TableCase {
  const char* name;
  MenuTable table;
  const char* fault;  // start of the fault, empty when good
};

class MenuTableShape : public ::testing::TestWithParam<TableCase> {};

TEST_P(MenuTableShape, NamesTheFirstFault) {
  const std::string fault = CheckMenuTable(GetParam().table);

  // Only the start of the message is compared, so it may go on; an empty expected fault passes
  // this line trivially and the next demands an empty result.
  EXPECT_EQ(fault.substr(0, std::string(GetParam().fault).size()), GetParam().fault);
  EXPECT_EQ(fault.empty(), std::string(GetParam().fault).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuTableShape,
    ::testing::Values(
        TableCase{"Good", {Menu::Popup("&File"), Menu::Item(1, "a"), Menu::Popup("Sub"),
                           Menu::Item(2, "b"), Menu::End(), Menu::End()}, ""},
        TableCase{"EndWithoutPopup", {Menu::End()}, "End without a popup at entry 0"},
        TableCase{"ItemOutside", {Menu::Item(1, "a")}, "item outside a popup"},
        TableCase{"ItemWithoutNumber", {Menu::Popup("p"), Menu::Item(0, "a"), Menu::End()},
                  "item without a command number at entry 1"},
        TableCase{"Unclosed", {Menu::Popup("p")}, "popup without End"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(MenuTable, CountsOnlyTopLevelPopups) {
  const MenuTable table{Menu::Popup("a"), Menu::Popup("sub"), Menu::End(), Menu::End(),
                        Menu::Popup("b"), Menu::End(), Menu::Popup("c"), Menu::End()};

  // sub is nested in a and is not counted: a, b and c make 3.
  EXPECT_EQ(TopPopupCount(table), 3);
}

TEST(MenuTable, RecentItemsAreNumberedAndKeepAmpersands) {
  // Index 0 shows as &1, and the path's ampersand is doubled so it is not read as a mnemonic;
  // index 15 gets its number with no ampersand.
  EXPECT_EQ(RecentItemText(0, "/plant/a&b.vlxd"), "&1 /plant/a&&b.vlxd");
  EXPECT_EQ(RecentItemText(8, "x"), "&9 x");
  EXPECT_EQ(RecentItemText(15, "x"), "16 x");
}

struct FilterCase {
  const char* docString;
  const char* filter;
};

class DocStringFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DocStringFilter, GivesTheFileDialogFilter) {
  EXPECT_EQ(DocString::Parse(GetParam().docString).FileFilter(), GetParam().filter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DocStringFilter,
    ::testing::Values(
        FilterCase{"Options\nNetwork\nnew\nNetwork files (*.vlxd)\n.vlxd\nVlxDoc.Document\nVlxDocs",
                   "Network files (*.vlxd)"},
        FilterCase{"T\nD\nN\nOld files\n.vlx\n\n", "Old files (*.vlx)"},
        FilterCase{"T\nD\n\n\n.vlxd\n\n", "*.vlxd"},
        FilterCase{"Graphic\nGraphic\n\n\n\n", ""}, FilterCase{"", ""}));

TEST(DocString, SplitsSevenFieldsAndJoinsFiltersWithoutRepeats) {
  const DocString a = DocString::Parse("Title\nDoc\nNew\nA (*.a)\n.a\nId\nName\nextra");
  const DocString b = DocString::Parse("\n\n\nB (*.b)\n.b");

  // Fields count from 0: the seventh, Name, is TypeName, and the extra eighth is dropped. Missing
  // trailing fields read as empty. Joining keeps the first of each repeated filter, leaves out the
  // empty one and separates with ;;.
  EXPECT_EQ(a.Get(DocString::WindowTitle), "Title");
  EXPECT_EQ(a.Get(DocString::TypeName), "Name");
  EXPECT_EQ(b.Get(DocString::TypeId), "");
  EXPECT_EQ(JoinFileFilters({a, b, a, DocString()}), "A (*.a);;B (*.b)");
}

}  // namespace
}  // namespace Velmara
