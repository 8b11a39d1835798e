/*
 * Tests the advanced options table, which shows a node's parameters as rows and their options as
 * columns of cells. OptionListsOf gives the lists for a node, and BuildMoreTable lays out the
 * fixed controls and the cells with ids and rectangles, with the advanced flag deciding which
 * cells are enabled. FillMoreTable then loads texts and check states from the lists and the node
 * values, and AcceptMoreTable copies enabled cells back into the lists. PutMoreDefaults resets the
 * lists, and DialogUnitsToPixels converts a layout rectangle to pixels. The fixtures load the
 * shipped catalogue first, because the tests use real models such as K631B5 and K635B1.
 */
#include <gtest/gtest.h>

#include <set>

#include "FakePar.hpp"
#include "ShippedCatalogue.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "dialogs/AdvancedOptions.hpp"
#include "values/ValueText.hpp"

namespace Velmara {
namespace {

class AdvancedOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }

  // A linear search by ParID. If the id is missing it records a non-fatal failure and returns 0,
  // so the test carries on.
  static std::size_t Pos(const Node& n, const std::wstring& id) {
    for (std::size_t i = 0; i < n.Params().size(); ++i)
      if (n.Params()[i]->ParID() == id) return i;
    ADD_FAILURE() << ToUtf8(id);
    return 0;
  }
};

TEST_F(AdvancedOptionsTest, TemplateHasRowsForEveryParameterButPadsAndSlaves) {
  Node node(L"K631B5");
  const OptionLists lists = OptionListsOf(node);

  const MoreTable t = BuildMoreTable(node.Params(), lists, true);

  EXPECT_EQ(t.caption_, Translate(CTW_MoreInOpt));
  EXPECT_EQ(t.width_, 760);
  ASSERT_EQ(t.fixed_.size() >= 17, true);
  EXPECT_EQ(t.fixed_[0].id_, 9000);
  EXPECT_EQ(t.fixed_[3].text_, Translate(CTW_Refresh));
  EXPECT_EQ(t.fixed_[8].text_, L"|->|");
  // Each shown parameter takes one row, a column-17 control adds one more, and a column-23 control
  // adds two. For example, 10 shown rows with 2 column-17 and 3 column-23 controls give 18 rows
  // and a height of 35 + 18 * 9 = 197.
  int rows = 0;
  std::set<int> ids;
  // The fixed ids go in first, so any cell id that repeats a fixed id or another cell's id makes
  // insert return false.
  for (const auto& f : t.fixed_) ids.insert(f.id_);
  for (std::size_t i = 0; i < node.Params().size(); ++i) {
    const auto& par = *node.Params()[i];
    const bool shown = !par.IsPad() && !par.IsSlave();
    EXPECT_EQ(t.ControlId(i, 0) != 0, shown) << ToUtf8(par.ParID());
    EXPECT_EQ(t.ControlId(i, 11) != 0, shown && par.IsSet());
    EXPECT_EQ(t.ControlId(i, 15) != 0, shown && par.IsSet());
    rows += shown ? 1 : 0;
    rows += t.ControlId(i, 17) != 0 ? 1 : 0;
    rows += t.ControlId(i, 23) != 0 ? 2 : 0;  // an empty row before each group
    for (int c = 0; c < kMoreColumns; ++c)
      if (t.ControlId(i, c) != 0) {
        EXPECT_TRUE(ids.insert(t.ControlId(i, c)).second);
      }
  }
  EXPECT_EQ(t.height_, 35 + rows * 9);
  EXPECT_EQ(static_cast<int>(ids.size()), *ids.rbegin() - 9000 + 1);  // 9000 on, no gaps
  // K631B5: groups MEAS (TEMP_R), STATE (OUT_R, ALARM_R, COUNT_R), then the settings.
  EXPECT_NE(t.ControlId(Pos(node, L"ROOM_TEMP"), 23), 0);
  EXPECT_NE(t.ControlId(Pos(node, L"OUT_COMP"), 23), 0);
  EXPECT_NE(t.ControlId(Pos(node, L"ALARM_CODE"), 17), 0);
  EXPECT_EQ(t.ControlId(Pos(node, L"ALARM_CODE"), 23), 0);
  EXPECT_EQ(t.ControlId(Pos(node, L"OUT_FAN"), 17), 0);
  EXPECT_NE(t.ControlId(Pos(node, L"TEMP_SP"), 23), 0);
  EXPECT_EQ(t.ControlId(Pos(node, L"TEMP_DIFF"), 17), 0);
  // These units, x 626 and width 80, are the same ones the second DialogUnits case converts.
  const MoreCell& cell = t.cells_[Pos(node, L"TEMP_SP")][13];
  EXPECT_EQ(cell.rect_.x_, 626);
  EXPECT_EQ(cell.rect_.w_, 80);
}

struct PixelCase {
  MoreRect units;
  int baseX, baseY;
  MoreRect pixels;
};

class DialogUnits : public ::testing::TestWithParam<PixelCase> {};

TEST_P(DialogUnits, ScaleEdgesByAQuarterCharacterAcrossAndAnEighthDown) {
  const PixelCase c = GetParam();

  // Each edge is scaled and rounded on its own, and the width comes from the rounded edges. With
  // baseX 5, x 158 gives 197.5, rounded to 198, and the right edge 248 gives 310, so the width is
  // 112. The next cell then starts at exactly 310. With baseX 6 and baseY 13, y 36 gives 58.5,
  // rounded to 59, and width 80 gives 120.
  const MoreRect px = DialogUnitsToPixels(c.units, c.baseX, c.baseY);

  EXPECT_EQ(px.x_, c.pixels.x_);
  EXPECT_EQ(px.y_, c.pixels.y_);
  EXPECT_EQ(px.w_, c.pixels.w_);
  EXPECT_EQ(px.h_, c.pixels.h_);
}

INSTANTIATE_TEST_SUITE_P(
    AdvancedOptions, DialogUnits,
    ::testing::Values(PixelCase{{10, 1, 40, 16}, 4, 8, {10, 1, 40, 16}},   // the identity
                      PixelCase{{626, 36, 80, 8}, 6, 13, {939, 59, 120, 13}},
                      // neighbouring cells meet: 158 + 90 = 248 maps to one pixel edge
                      PixelCase{{158, 0, 90, 9}, 5, 13, {198, 0, 112, 15}},
                      PixelCase{{248, 0, 18, 9}, 5, 13, {310, 0, 23, 15}}));

// One parameter of K635B1, whether advanced rights are on, and whether its column-15 cell is
// expected to be enabled.
struct FreeCase {
  const wchar_t* param;
  bool advanced;
  bool enabled;
};

void PrintTo(const FreeCase& c, std::ostream* os) {
  *os << ToUtf8(c.param) << (c.advanced ? " advanced" : "");
}

class FreeSwitch : public ::testing::TestWithParam<FreeCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }
};

TEST_P(FreeSwitch, EnabledOnlyWithAdvancedRightsForSettingsButTheAddress) {
  const FreeCase c = GetParam();
  Node node(L"K635B1");
  std::size_t pos = 0;
  while (node.Params()[pos]->ParID() != c.param) ++pos;

  const MoreTable t = BuildMoreTable(node.Params(), OptionListsOf(node), c.advanced);

  ASSERT_NE(t.ControlId(pos, 15), 0);
  EXPECT_EQ(t.cells_[pos][15].enabled_, c.enabled);
  EXPECT_FALSE(t.cells_[pos][11].enabled_);  // the default shown beside it never is
}

INSTANTIATE_TEST_SUITE_P(AdvancedOptions, FreeSwitch,
                         ::testing::Values(FreeCase{L"Z1_AIR_SP", true, true},
                                           FreeCase{L"Z1_AIR_SP", false, false},
                                           FreeCase{L"Z1_ENABLE", true, true},
                                           FreeCase{L"FW_VER", true, true},  // read-only: still a setting
                                           FreeCase{L"ADDR", true, false},
                                           FreeCase{L"ADDR", false, false}));

// Seven cells are edited, but only five options should change. The column-15 edit is dropped
// because that cell is disabled without advanced rights, and the column-1 edit is dropped because
// that column is not read back.
TEST_F(AdvancedOptionsTest, FillAcceptRoundTripWritesOnlyEnabledControls) {
  Node node(L"K631B5");
  OptionLists lists = OptionListsOf(node);
  const OptionLists before = lists;
  const std::size_t sp = Pos(node, L"TEMP_SP"), room = Pos(node, L"ROOM_TEMP");
  MoreTable t = BuildMoreTable(node.Params(), lists, false);
  FillMoreTable(t, node.Params(), lists, {node.Values(), false, false, true});

  t.cells_[room][3].text_ = L"Room";
  t.cells_[room][8].checked_ = true;
  t.cells_[sp][14].checked_ = false;
  t.cells_[sp][15].checked_ = true;  // disabled without advanced rights
  t.cells_[sp][1].text_ = L"ignored";  // a default column
  t.cells_[sp][20].text_ = L"Set points";
  t.cells_[sp][27].checked_ = false;
  AcceptMoreTable(t, lists);

  OptionLists expected = before;
  expected.st_[room].stTextOpt_ = L"Room";
  expected.plt_[room].pltDefOpt_ = true;
  expected.frm_[sp].frmDefOpt_ = false;
  // The sub and group options are reached by index: the parameter's subIdx_ picks the sub, and
  // that sub's grpIdx_ picks the group.
  expected.sub_[lists.frm_[sp].subIdx_].frmTextOptSub_ = L"Set points";
  expected.grp_[lists.sub_[lists.frm_[sp].subIdx_].grpIdx_].frmDefOptGrp_ = false;
  EXPECT_EQ(lists, expected);

  // A rebuilt and refilled table must show the saved texts and checks, while column 1 still shows
  // the parameter's own status text.
  MoreTable again = BuildMoreTable(node.Params(), lists, false);
  FillMoreTable(again, node.Params(), lists, {node.Values(), false, false, true});
  EXPECT_EQ(again.cells_[room][3].text_, L"Room");
  EXPECT_EQ(again.cells_[sp][20].text_, L"Set points");
  EXPECT_FALSE(again.cells_[sp][27].checked_);
  EXPECT_EQ(again.cells_[sp][1].text_, node.Params()[sp]->StatusText());
}

TEST_F(AdvancedOptionsTest, RefreshDropsUnsavedEdits) {
  Node node(L"K631B5");
  const OptionLists lists = OptionListsOf(node);
  const std::size_t sp = Pos(node, L"TEMP_SP");
  MoreTable t = BuildMoreTable(node.Params(), lists, true);
  FillMoreTable(t, node.Params(), lists, {node.Values(), false, false, true});

  t.cells_[sp][13].text_ = L"edited";
  // Refilling rewrites column 13 from the lists, so the edit that was never accepted is lost.
  FillMoreTable(t, node.Params(), lists, {node.Values(), false, false, true});

  EXPECT_EQ(t.cells_[sp][13].text_, lists.frm_[sp].frmTextOpt_);
}

TEST_F(AdvancedOptionsTest, ValueColumnShowsKnownValuesOnly) {
  Node node(L"K631B5");
  InstrPars settings;
  // Only the settings get values here, each set to its default; the readings are never set.
  for (std::size_t pos : node.SettingPositions()) settings.push_back(node.Params()[pos]->DefaultValue());
  node.LatestSettings(settings);
  const OptionLists lists = OptionListsOf(node);
  MoreTable t = BuildMoreTable(node.Params(), lists, true);

  FillMoreTable(t, node.Params(), lists,
                {node.Values(), node.ReadingsValid(), node.SettingsValid(), true});

  EXPECT_EQ(t.cells_[Pos(node, L"TEMP_SP")][0].text_, L"2");
  EXPECT_EQ(t.cells_[Pos(node, L"DEFR_INT")][0].text_, L"6:00:00");
  EXPECT_EQ(t.cells_[Pos(node, L"ROOM_TEMP")][0].text_, L"");  // readings never received
}

TEST_F(AdvancedOptionsTest, DefaultsDifferFromANewNodeOnlyInTitleNewColumns) {
  Node node(L"K635B1");
  OptionLists lists = OptionListsOf(node);
  // Every status, free-switch and group text option is changed first, so the comparison below can
  // only pass if PutMoreDefaults resets them.
  for (auto& s : lists.st_) s = {L"x", !s.stDefOpt_};
  for (auto& f : lists.frm_) f.frmFreeOpt_ = true;
  for (auto& g : lists.grp_) g.frmTextOptGrp_ = L"y";

  PutMoreDefaults(node.Params(), lists);

  OptionLists fresh = OptionListsOf(Node(L"K635B1"));
  // fresh takes the sub new-column flags from the result and has its group new-column flags
  // cleared, so these are the only options allowed to differ from a newly made node's.
  for (std::size_t s = 0; s < lists.sub_.size(); ++s)
    fresh.sub_[s].frmSubNewCol_ = lists.sub_[s].frmSubNewCol_;
  for (auto& g : fresh.grp_) g.frmGrpNewCol_ = false;
  EXPECT_EQ(lists, fresh);
}

TEST_F(AdvancedOptionsTest, DefaultSubNewColumnMarksEachTurnBetweenReadingsAndSettings) {
  Velmara::Test::FakeForm f;  // readings, readings, settings, settings, readings
  f.Add(1, L"Tper", "r").Add(2, L"Tper", "r").Add(1, L"Tper", "s").Add(1, L"Tper", "s").Add(1, L"Tper", "r");
  OptionLists lists{std::vector<InstrParOptSt>(f.params_.size()),
                    std::vector<InstrParOptPlt>(f.params_.size()), f.frm_, f.sub_, f.grp_};

  PutMoreDefaults(f.params_, lists);
  MoreTable t = BuildMoreTable(f.params_, lists, true);
  FillMoreTable(t, f.params_, lists, {{}, false, false, true});

  std::vector<bool> newCols, shown, defaultShown;
  for (const auto& s : lists.sub_) newCols.push_back(s.frmSubNewCol_);
  // Column 19 on these rows must mirror each sub's new-column flag.
  for (std::size_t i : {0u, 1u, 3u, 4u, 5u}) defaultShown.push_back(t.cells_[i][19].checked_);
  for (const auto& s : lists.sub_) shown.push_back(s.frmDefOptSub_);
  // A new column is marked where settings follow readings (third sub) and where readings follow
  // settings (fifth sub); the default display is on only for the reading subs.
  EXPECT_EQ(newCols, (std::vector<bool>{false, false, true, false, true}));
  EXPECT_EQ(defaultShown, newCols);
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true}));
  EXPECT_TRUE(lists.grp_[0].frmDefOptGrp_ == false);  // the group starts with a reading
}

// A pad has no row in the table, so accepting the table must leave its options as they were.
TEST_F(AdvancedOptionsTest, PadsAndSlavesKeepTheirOptionsThroughAccept) {
  Node node(L"K631B5");
  OptionLists lists = OptionListsOf(node);
  const std::size_t pad = Pos(node, L"PAD_R1");
  lists.st_[pad].stTextOpt_ = L"kept";
  MoreTable t = BuildMoreTable(node.Params(), lists, true);
  FillMoreTable(t, node.Params(), lists, {node.Values(), false, false, true});

  AcceptMoreTable(t, lists);

  EXPECT_EQ(lists.st_[pad].stTextOpt_, L"kept");
}

}  // namespace
}  // namespace Velmara
