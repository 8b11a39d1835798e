/*
 * Checks how LayoutProgramForm arranges an instrument's parameters into columns and rows of a
 * grid, how values become display texts, and how PlaceProgramForm turns the grid into pixel
 * rectangles. Small forms are built with FakeForm, whose Add appends parameters with a range name
 * and flag letters. Parameter tables pin down the layout rules: where group and subgroup titles
 * land, when a parameter starts a new column, which parameters get no row, and which controls may
 * be edited. The shipped models are also laid out, to check properties that must hold for every
 * real model rather than exact positions.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FakePar.hpp"
#include "ShippedCatalogue.hpp"
#include "catalogue/InstrTables.hpp"
#include "network/Node.hpp"
#include "values/ValueText.hpp"
#include "views/ProgramForm.hpp"

namespace Velmara {
namespace {

using Velmara::Test::FakeForm;

// Lays out the fake form with the given rows per column; supervisor rights and the interval
// display switch default to on.
FormGrid Layout(const FakeForm& f, int rows, bool supervisor = true, bool dhms = true) {
  return LayoutProgramForm(f.params_, f.frm_, f.sub_, f.grp_, {rows, dhms, supervisor});
}

// Returns the first row of the given kind, or null if the grid has none.
const FormRow* FindRow(const FormGrid& g, FormRowKind kind) {
  for (const auto& row : g.rows_)
    if (row.kind_ == kind) return &row;
  return nullptr;
}

// A group title after `before` parameter rows: where does it land?
struct TitleCase {
  int prgRows;
  int before;       // parameter rows ahead of the title
  bool grpNewCol;
  int column, row;  // where the title lands
};

void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << c.prgRows << " rows, " << c.before << " before" << (c.grpNewCol ? ", new column" : "");
}

class GroupTitlePlace : public ::testing::TestWithParam<TitleCase> {};

TEST_P(GroupTitlePlace, FollowsTheNewColumnRules) {
  const TitleCase c = GetParam();
  FakeForm f;
  // The second Add puts three parameters in group 1, and only that group's title is switched on,
  // so the title found is always group 1's.
  f.Add(c.before, L"Tper", "r").Add(3, L"Tper", "s", true);
  f.grp_[1].frmDefOptGrp_ = true;
  f.grp_[1].frmGrpNewCol_ = c.grpNewCol;

  const FormGrid g = Layout(f, c.prgRows);

  const FormRow* title = FindRow(g, FormRowKind::GroupTitle);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->column_, c.column);
  EXPECT_EQ(title->row_, c.row);
  EXPECT_EQ(title->text_, L"group 1");
}

// Parameters fill rows 0 to before-1, and a blank row follows unless the title is at the top of a
// column. The title stays only if it and three rows under it fit. With 44 rows and 39 before, the
// title sits on row 40 with rows 41 to 43 below it. With 40 before, it would sit on row 41 with
// only two rows below, so it moves to the next column.
INSTANTIATE_TEST_SUITE_P(
    ProgramForm, GroupTitlePlace,
    ::testing::Values(
        // 44 rows: a blank row, then the title on row 42 (1-based, row 41 from 0) leaves
        // fewer than four rows, so it starts the next column.
        TitleCase{44, 40, false, 1, 0},
        TitleCase{44, 41, false, 1, 0},
        TitleCase{44, 39, false, 0, 40},  // title and three more still fit
        TitleCase{44, 43, false, 1, 0},   // would need the blank row at the bottom
        TitleCase{44, 44, false, 1, 0},   // column full: top of the next one, no blank
        TitleCase{44, 0, false, 0, 0},    // at the top: no blank row
        TitleCase{44, 5, true, 1, 0},     // its own new-column switch
        TitleCase{5, 1, false, 1, 0},     // small columns: 5 - 2 < 4
        TitleCase{6, 1, false, 0, 2},
        TitleCase{2, 0, false, 0, 0},     // taller than a column: it starts at a top
        TitleCase{0, 3, false, 3, 0}));   // no rows set counts as one per column

// Same as TitleCase, but for a subgroup title, which gets no blank row before it.
struct SubCase {
  int prgRows;
  int before;
  bool subNewCol;
  int column, row;
};

void PrintTo(const SubCase& c, std::ostream* os) {
  *os << c.prgRows << " rows, " << c.before << " before" << (c.subNewCol ? ", new column" : "");
}

class SubTitlePlace : public ::testing::TestWithParam<SubCase> {};

TEST_P(SubTitlePlace, FollowsTheNewColumnRules) {
  const SubCase c = GetParam();
  FakeForm f;
  // The second Add starts subgroup 1, the only subgroup whose title is shown.
  f.Add(c.before, L"Tper", "r").Add(2, L"Tper", "r");
  f.sub_[1].frmDefOptSub_ = true;
  f.sub_[1].frmSubNewCol_ = c.subNewCol;

  const FormGrid g = Layout(f, c.prgRows);

  const FormRow* title = FindRow(g, FormRowKind::SubGroupTitle);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->column_, c.column);
  EXPECT_EQ(title->row_, c.row);
}

// A subgroup title stays only if at least one row remains below it in the column. With 44 rows it
// stays on row 42 but moves from row 43. With 3 rows it stays on row 1 but moves from row 2.
INSTANTIATE_TEST_SUITE_P(ProgramForm, SubTitlePlace,
                         ::testing::Values(SubCase{44, 42, false, 0, 42},  // no blank row before
                                           SubCase{44, 43, false, 1, 0},   // one row left
                                           SubCase{44, 3, true, 1, 0},
                                           SubCase{3, 1, false, 0, 1},
                                           SubCase{3, 2, false, 1, 0}));

TEST(ProgramForm, ParameterRowsFillColumnsAndHonourTheirNewColumnSwitch) {
  FakeForm f;
  f.Add(7, L"Tper", "r");
  // Parameter 5 forces a new column, so with 3 rows the seven parameters take 3, 2 and 2 rows
  // instead of 3, 3 and 1.
  f.frm_[5].frmNewCol_ = true;

  const FormGrid g = Layout(f, 3);

  std::vector<std::pair<int, int>> places;
  for (const auto& row : g.rows_) places.emplace_back(row.column_, row.row_);
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                                     {1, 1}, {2, 0}, {2, 1}};
  EXPECT_EQ(places, expected);
  EXPECT_EQ(g.columns_, 3);
}

TEST(ProgramForm, ColumnWidthFollowsTheIntervalDisplay) {
  FakeForm f;
  f.Add(1, L"Tper", "r");

  // A column is 87 units of label plus 50 for the value when the interval display is on, and 32
  // when it is off.
  EXPECT_EQ(Layout(f, 44, true, true).columnWidth_, 87 + 50);
  EXPECT_EQ(Layout(f, 44, true, false).columnWidth_, 87 + 32);
}

TEST(ProgramForm, GroupAndSubTitlesRepeatOnlyWhenTheyChange) {
  FakeForm f;
  // The three Adds give subgroups 0, 1 and 2, and the third also starts group 1. With every title
  // switched on, a title appears only where its group or subgroup changes.
  f.Add(2, L"Tper", "r").Add(2, L"Tper", "r").Add(1, L"Tper", "s", true);
  for (auto& s : f.sub_) s.frmDefOptSub_ = true;
  for (auto& gr : f.grp_) gr.frmDefOptGrp_ = true;

  const FormGrid g = Layout(f, 44);

  std::vector<std::wstring> texts;
  for (const auto& row : g.rows_) texts.push_back(row.text_);
  const std::vector<std::wstring> expected = {
      L"group 0", L"sub 0", L"label P0", L"label P1", L"sub 1", L"label P2", L"label P3",
      L"group 1", L"sub 2", L"label P4"};
  EXPECT_EQ(texts, expected);
  // Rows 0 to 6 hold the first seven entries and row 7 is left blank, so group 1's title lands on
  // row 8.
  EXPECT_EQ(g.rows_[7].row_, 8);  // a blank row before the second group title
}

TEST(ProgramForm, PadsSlavesAndHiddenParametersGetNoRow) {
  FakeForm f;
  // The first two parameters are a pad and a slave and never get a row. Parameter 2 has its shown
  // switch off, so only the supervisor gets a row for it.
  f.Add(1, L"Tper", "rp").Add(1, L"Tper", "rl").Add(2, L"Tper", "r");
  f.frm_[2].frmDefOpt_ = false;

  const FormGrid user = Layout(f, 44, false);
  const FormGrid supervisor = Layout(f, 44, true);

  ASSERT_EQ(user.rows_.size(), 1u);
  EXPECT_EQ(user.rows_[0].text_, L"label P3");
  EXPECT_EQ(supervisor.rows_.size(), 2u);  // the supervisor sees hidden ones, never pads
  EXPECT_FALSE(supervisor.controlOf_[0]);
  EXPECT_FALSE(supervisor.controlOf_[1]);
}

TEST(ProgramForm, BitMainAndSubShareOneRowOfCheckBoxes) {
  FakeForm f;
  // A sub bit right after its main bit shares the main's row as a second check box. The sub bit
  // after a plain bit gets a row of its own.
  f.Add(1, L"Bit", "sm").Add(1, L"Bit", "sb").Add(1, L"Bit", "s").Add(1, L"Bit", "sb");

  const FormGrid g = Layout(f, 44);

  ASSERT_EQ(g.rows_.size(), 3u);
  ASSERT_EQ(g.rows_[0].controls_.size(), 2u);
  EXPECT_EQ(g.rows_[0].controls_[1].param_, 1u);
  EXPECT_EQ(g.rows_[0].controls_[1].kind_, FormControlKind::CheckBox);
  EXPECT_EQ(g.rows_[2].controls_.size(), 1u);  // a sub without a main before it stands alone
  // The paired check boxes take consecutive control ids.
  EXPECT_EQ(g.controlOf_[1]->id_, g.controlOf_[0]->id_ + 1);
}

// Editability: (free or supervisor) and IsSet and not IsMaNetAdd and not IsRO.
struct EditCase {
  const char* flags;
  bool free;
  bool supervisor;
  bool editable;
};

void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.flags << (c.free ? " free" : "") << (c.supervisor ? " supervisor" : "");
}

class Editability : public ::testing::TestWithParam<EditCase> {};

TEST_P(Editability, FollowsRightsAndFlags) {
  const EditCase c = GetParam();
  FakeForm f;
  f.Add(1, L"Tper", c.flags);
  f.frm_[0].frmFreeOpt_ = c.free;

  const FormGrid g = Layout(f, 44, c.supervisor);

  ASSERT_TRUE(g.controlOf_[0]);
  EXPECT_EQ(g.controlOf_[0]->editable_, c.editable);
  // The layout's editable flag and FormCanEdit must agree for the same parameter and rights.
  EXPECT_EQ(FormCanEdit(*f.params_[0], f.frm_[0], c.supervisor), c.editable);
}

// Of these flag sets, s is needed for any editing, and adding o or a blocks it even for a
// supervisor. Without supervisor rights, editing also needs the free switch.
INSTANTIATE_TEST_SUITE_P(ProgramForm, Editability,
                         ::testing::Values(EditCase{"s", false, false, false},
                                           EditCase{"s", true, false, true},
                                           EditCase{"s", false, true, true},
                                           EditCase{"s", true, true, true},
                                           EditCase{"r", true, true, false},
                                           EditCase{"so", true, true, false},
                                           EditCase{"sa", true, true, false},
                                           EditCase{"rs", true, false, true}));

// The shipped models, laid out from a new node's option lists.
class ShippedForm : public ::testing::TestWithParam<std::wstring> {
 protected:
  // The models are built from the shipped catalogue, so it must load first.
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }
};

TEST_P(ShippedForm, WithoutRightsAndShownSwitchesOnlyTheButtonsRemain) {
  Node node(GetParam());
  // With every shown switch off and no supervisor rights, the layout has no rows and reports zero
  // columns.
  for (auto& frm : node.VIPOFrm()) frm.frmDefOpt_ = false;

  const FormGrid g = LayoutProgramForm(node.Params(), node.VIPOFrm(), node.VIPOFrmSub(),
                                       node.VIPOFrmGrp(), {44, true, false});

  EXPECT_TRUE(g.rows_.empty());
  EXPECT_EQ(g.columns_, 0);
}

TEST_P(ShippedForm, EveryShownParameterHasOneControlInsideItsColumn) {
  Node node(GetParam());
  // Shrinking the rows per column down to 1 forces many column breaks; with 1 row, every row is
  // its own column.
  for (int rows : {44, 7, 3, 1}) {
    const FormGrid g = LayoutProgramForm(node.Params(), node.VIPOFrm(), node.VIPOFrmSub(),
                                         node.VIPOFrmGrp(), {rows, true, true});

    std::set<int> ids;
    std::pair<int, int> last{-1, -1};
    for (const auto& row : g.rows_) {
      EXPECT_LT(row.row_, rows);
      // Pairs compare the column first, so each row must come strictly after the previous one in
      // column-then-row order.
      EXPECT_LT(last, std::make_pair(row.column_, row.row_)) << "rows go top down, left to right";
      last = {row.column_, row.row_};
      // Control ids must be unique across the whole grid, check box pairs included.
      for (const auto& c : row.controls_) EXPECT_TRUE(ids.insert(c.id_).second);
    }
    for (std::size_t i = 0; i < node.Params().size(); ++i) {
      const auto& par = *node.Params()[i];
      // Only pads and slaves lack a control, and a control is a check box exactly when its range
      // is one bit on the wire.
      EXPECT_EQ(g.controlOf_[i].has_value(), !par.IsPad() && !par.IsSlave())
          << ToUtf8(par.ParID());
      if (g.controlOf_[i]) {
        EXPECT_EQ(g.controlOf_[i]->kind_ == FormControlKind::CheckBox,
                  par.Range()->WireBits() == 1);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ProgramForm, ShippedForm,
                         ::testing::Values(L"K631B5", L"K631B6", L"K631B7", L"K632B1",
                                           L"K633B1", L"K633B2", L"K633C1", L"K634B1",
                                           L"K634B2", L"K635B1"),
                         [](const auto& model) { return ToUtf8(model.param); });

TEST(ProgramForm, ShippedBitPairsShareARow) {
  ASSERT_TRUE(Velmara::Test::UseShippedCatalogue());
  Node node(L"K635B1");

  const FormGrid g = LayoutProgramForm(node.Params(), node.VIPOFrm(), node.VIPOFrmSub(),
                                       node.VIPOFrmGrp(), {44, true, true});

  std::map<std::wstring, std::wstring> pairs;
  // Maps each two-control row's first parameter id to its second, so the expected pairs read as
  // main to sub.
  for (const auto& row : g.rows_)
    if (row.controls_.size() == 2)
      pairs[node.Params()[row.controls_[0].param_]->ParID()] =
          node.Params()[row.controls_[1].param_]->ParID();
  const std::map<std::wstring, std::wstring> expected = {{L"AL_BUZZER", L"AL_RELAY"},
                                                         {L"Z1_ENABLE", L"Z1_ETHYL_EN"},
                                                         {L"Z2_ENABLE", L"Z2_ETHYL_EN"},
                                                         {L"Z3_ENABLE", L"Z3_ETHYL_EN"},
                                                         {L"Z4_ENABLE", L"Z4_ETHYL_EN"}};
  EXPECT_EQ(pairs, expected);
}

TEST(ProgramForm, ValuesShowAsTextOrStarsAndCheckBoxesReadTheirText) {
  FakeForm f;
  f.Add(1, L"Tper", "r").Add(1, L"Bit", "s").Add(1, L"Del3", "s");
  const FormGrid g = Layout(f, 44);
  InstrPars values(3);
  // Only parameter 0 is read, so readings give one text; the two settable parameters give two
  // setting texts.
  values[0] = f.params_[0]->Range()->DefaultValue();
  boost::any delay = f.params_[2]->Range()->NewValue();
  // 90061 seconds is 1 day, 1 hour, 1 minute and 1 second, shown as 1 1:01:01 with the interval
  // display on.
  ASSERT_TRUE(TextToValue(*f.params_[2]->Range(), L"90061", delay, false));

  const auto readings = FormReadingTexts(g, f.params_, values, true, true);
  // With the fourth argument false, the reading shows stars instead of its value.
  const auto unknown = FormReadingTexts(g, f.params_, values, false, true);
  const auto settings = FormSettingTexts(g, f.params_, {boost::any(), delay}, true, true);

  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].text_, L"-55");
  EXPECT_EQ(unknown[0].text_, L"***");
  ASSERT_EQ(settings.size(), 2u);
  EXPECT_EQ(settings[0].text_, L"***");  // a bool never received: indeterminate
  EXPECT_EQ(settings[1].text_, L"1 1:01:01");
  // Only 1 checks and only the stars are indeterminate; texts such as 0 and . clear the box.
  EXPECT_EQ(FormCheckOfText(L"***"), FormCheck::Indeterminate);
  EXPECT_EQ(FormCheckOfText(L"1"), FormCheck::Checked);
  EXPECT_EQ(FormCheckOfText(L"0"), FormCheck::Cleared);
  EXPECT_EQ(FormCheckOfText(L"."), FormCheck::Cleared);
}

TEST(ProgramForm, FontPointSizeFromTheProgramFontHeight) {
  EXPECT_EQ(FormFontPointSize(-20), 8);
  EXPECT_EQ(FormFontPointSize(-27), 12);
}

// Two columns of a group title and a bit pair: buttons in one row, the grid one margin below
// them, columns side by side, value controls at the column's right, the pair side by side.
TEST(ProgramForm, PlacementPutsButtonsThenTheGridColumnsInPixels) {
  FakeForm f;
  f.Add(1, L"Tper", "rs").Add(1, L"Bit", "rm").Add(1, L"Bit", "rb").Add(1, L"Tper", "r");
  f.grp_[0].frmDefOptGrp_ = true;
  const FormGrid grid = Layout(f, 3);
  // Two pixels per dialog unit in both directions, so a column of 87 + 50 units is 274 pixels.
  const DialogUnitScale du{2.0, 2.0};
  std::vector<int> texts(10, 60);
  // Button 1's text is 140 pixels, wider than the 50-unit (100-pixel) minimum, so that button
  // grows to 140 pixels while the others stay at 100.
  texts[1] = 140;  // wider than 50 units

  const FormPlacement p = PlaceProgramForm(grid, texts, du);
  const FormPlacement wide = PlaceProgramForm(grid, texts, du, 300);

  ASSERT_EQ(p.buttons_.size(), 10u);
  // Buttons start one 7-unit margin (14 pixels) in, are 28 pixels high, and have 6 pixels between
  // them.
  EXPECT_EQ(p.buttons_[0], (PixelRect{14, 14, 100, 28}));
  EXPECT_EQ(p.buttons_[1], (PixelRect{120, 14, 140, 28}));
  EXPECT_EQ(p.buttons_[6].w_, 40);  // the moves
  for (std::size_t b = 1; b < 10; ++b)
    EXPECT_EQ(p.buttons_[b].x_, p.buttons_[b - 1].x_ + p.buttons_[b - 1].w_ + 6);
  ASSERT_EQ(grid.rows_.size(), 4u);  // title, A, M+S; B in the second column
  // The grid starts one margin below the button row: 14 + 28 + 14 = 56.
  const int gridTop = 14 + 28 + 14;
  const int column = 2 * (87 + 50);
  // Rows are 24 pixels high at a 26-pixel pitch. The title spans the column less the 6-pixel gap,
  // while a value row's label leaves 100 pixels for its control on the right.
  EXPECT_EQ(p.labels_[0], (PixelRect{14, gridTop, column - 6, 24}));
  EXPECT_EQ(p.labels_[1], (PixelRect{14, gridTop + 26, column - 100 - 6, 24}));
  EXPECT_EQ(p.controls_[1], (std::vector<PixelRect>{{14 + column - 100 - 6, gridTop + 26, 94, 24}}));
  // The bit pair's boxes are 24 pixels square and 30 apart, starting where a value control would
  // start.
  EXPECT_EQ(p.controls_[2], (std::vector<PixelRect>{{14 + column - 106, gridTop + 52, 24, 24},
                                                   {14 + column - 106 + 30, gridTop + 52, 24, 24}}));
  EXPECT_EQ(p.labels_[3].x_, 14 + column);
  EXPECT_EQ(p.labels_[3].y_, gridTop);
  EXPECT_EQ(p.width_, p.buttons_[9].x_ + p.buttons_[9].w_ + 14);  // the buttons are wider here
  // Three rows in the first column give two pitches plus one row height, then the bottom margin.
  EXPECT_EQ(p.height_, gridTop + 2 * 26 + 24 + 14);
  // A label wider than the label part widens every column alike.
  EXPECT_EQ(wide.labels_[3].x_, 14 + 306 + 100);
  // A 300-pixel label makes the label part 306 with its gap, so the column becomes 406 pixels and
  // the value control starts 6 pixels before the label part ends.
  EXPECT_EQ(wide.controls_[1][0].x_, 14 + 306 - 6);
}

TEST(ProgramForm, DialogUnitsFromTheFontMetrics) {
  // x is the average character width over 4 and y the height over 8: 6 / 4 = 1.5 and 16 / 8 = 2.
  const DialogUnitScale du = DialogUnitsOf(6.0, 16.0);

  EXPECT_DOUBLE_EQ(du.x_, 1.5);
  EXPECT_DOUBLE_EQ(du.y_, 2.0);
}

}  // namespace
}  // namespace Velmara
