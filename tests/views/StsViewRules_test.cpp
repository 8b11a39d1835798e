/*
 * Checks the status view's layout and row rules. A text measure gives the row pitch and four
 * column anchors, and the widest texts push the anchors apart. Other tests cover which row a
 * height hits, row colours and cell texts, a row built from a Node, and repaint rectangles and
 * scroll extent over 254 instruments. Coordinates are logical units with y falling as negative
 * numbers: the header's top is at -10 and each row lies one pitch below the last.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ViewsFixture.hpp"
#include "network/MAP.hpp"
#include "network/Node.hpp"
#include "values/ValueText.hpp"
#include "views/StsViewRules.hpp"

namespace Velmara {
namespace {

constexpr Rgb kText{10, 20, 30};

struct LayoutCase {
  TextMeasure measure;
  StsLayout expected;
};

class StsLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StsLayoutTable, PitchAndAnchorsFollowTheFont) {
  EXPECT_EQ(StsLayoutOf(GetParam().measure), GetParam().expected);
}

// The first measure field is the width of "X" and sets the anchors, but not in strict proportion:
// 40 gives 863, not twice 431. The pitch is negative and slightly larger than the second field (30
// gives -34). A zero measure gives -1, never 0.
INSTANTIATE_TEST_SUITE_P(Cases, StsLayoutTable,
                         ::testing::Values(LayoutCase{{20, 30}, {-34, {24, 431, 636, 1116}}},
                                           LayoutCase{{40, 60}, {-67, {48, 863, 1272, 2232}}},
                                           LayoutCase{{13, 27}, {-30, {15, 280, 413, 725}}},
                                           LayoutCase{{0, 0}, {-1, {0, 0, 0, 0}}}));

struct SpreadCase {
  const char* what;
  std::array<int, 4> widest;
  std::array<int, 4> anchors;
};

class StsColumnSpread : public ::testing::TestWithParam<SpreadCase> {};

// With "X" 20 wide the anchors are 24, 431, 636, 1116; a column moves only when the text
// before it would reach it, and then one "X" past that text, pushing the later ones along.
TEST_P(StsColumnSpread, NoColumnRunsIntoTheNext) {
  SCOPED_TRACE(GetParam().what);
  const StsLayout layout = StsLayoutOf({20, 30}, GetParam().widest);

  EXPECT_EQ(layout.anchors_, GetParam().anchors);
  for (std::size_t c = 0; c + 1 < 4; ++c)
    EXPECT_GE(layout.anchors_[c + 1], layout.anchors_[c] + GetParam().widest[c]) << "column " << c;
}

// Traces with X = 20: 24 + 407 reaches 431, so anchor 1 moves to 451. For "long name pushes all",
// anchor 1 becomes 24 + 800 + 20 = 844. Then 844 + 300 = 1144 passes 636, giving 1164, and 1164 +
// 500 passes 1116, giving 1684. The status width never moves anything, since no column follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StsColumnSpread,
    ::testing::Values(SpreadCase{"unmeasured", {0, 0, 0, 0}, {24, 431, 636, 1116}},
                      SpreadCase{"all fit", {300, 150, 400, 900}, {24, 431, 636, 1116}},
                      SpreadCase{"text touching the next", {407, 0, 0, 0}, {24, 451, 636, 1116}},
                      SpreadCase{"long name pushes all", {800, 300, 500, 0}, {24, 844, 1164, 1684}},
                      SpreadCase{"long link text", {100, 600, 0, 0}, {24, 431, 1051, 1116}},
                      SpreadCase{"status is last", {0, 0, 0, 5000}, {24, 431, 636, 1116}}));

struct HitCase {
  double y;
  std::size_t row;
};

class StsRowHit : public ::testing::TestWithParam<HitCase> {};

// Pitch -34: the header spans y -10 to -44, row 1 -44 to -78, row 3 -112 to -146.
TEST_P(StsRowHit, HeightGivesTheRowDrawnThere) {
  EXPECT_EQ(StsRowAt(StsLayoutOf({20, 30}), 3, GetParam().y), GetParam().row);
}

// With three rows, 0 covers the header, the area above it and anything past row 3 (-146.5, -5000).
// -77.9 is still row 1 and -78.1 is row 2.
INSTANTIATE_TEST_SUITE_P(Cases, StsRowHit,
                         ::testing::Values(HitCase{0, 0}, HitCase{-20, 0}, HitCase{-44.5, 1},
                                           HitCase{-77.9, 1}, HitCase{-78.1, 2}, HitCase{-145, 3},
                                           HitCase{-146.5, 0}, HitCase{-5000, 0}));

// RowTop is -10 plus row times pitch: row 3 is -10 + 3 × -34 = -112.
TEST(StsViewRules, RowsGoDownOnePitchFromTheHeader) {
  const StsLayout layout = StsLayoutOf({20, 30});

  EXPECT_EQ(RowTop(0, layout.pitch_), -10);
  EXPECT_EQ(RowTop(1, layout.pitch_), -44);
  EXPECT_EQ(RowTop(3, layout.pitch_), -112);
}

struct ColourCase {
  int link;
  int alarm;
  std::array<Rgb, 4> expected;  // name, link, alarm, status
};

class StsColourTable : public ::testing::TestWithParam<ColourCase> {};

TEST_P(StsColourTable, FollowLinkAndAlarm) {
  EXPECT_EQ(StsColours(GetParam().link, GetParam().alarm, kText), GetParam().expected);
}

// The name is always in the text colour. Alarm and status stay grey until a link exists. After
// that, the alarm is red for a nonzero code and dark green otherwise, and the status uses the text
// colour unless the link is lost, which turns it grey. An unknown link such as 9 gets a red link
// and grey cells rather than being refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, StsColourTable,
    ::testing::Values(ColourCase{LS_to_check, 0, {kText, kGrey, kGrey, kGrey}},
                      ColourCase{LS_to_check, 3, {kText, kGrey, kGrey, kGrey}},
                      ColourCase{LS_not_yet, 0, {kText, kYellow, kGrey, kGrey}},
                      ColourCase{LS_no_link, 3, {kText, kRed, kGrey, kGrey}},
                      ColourCase{LS_yes_link, 0, {kText, kDarkGreen, kDarkGreen, kText}},
                      ColourCase{LS_yes_link, 3, {kText, kDarkGreen, kRed, kText}},
                      ColourCase{LS_int_link, 0, {kText, kYellow, kDarkGreen, kText}},
                      ColourCase{LS_lost_link, 2, {kText, kRed, kRed, kGrey}},
                      ColourCase{LS_lost_link, 0, {kText, kRed, kDarkGreen, kGrey}},
                      ColourCase{9, 0, {kText, kRed, kGrey, kGrey}}));

TEST(StsViewRules, AlarmCellShowsTheCodeOnlyWhenNotZero) {
  EXPECT_EQ(AlarmCellText(3, L"High temperature"), L"3 - High temperature");
  EXPECT_EQ(AlarmCellText(0, L"No alarm"), L"No alarm");
}

// Items are joined by " - " as "label: value". A missing value prints ***, and an empty label
// still keeps its ": ".
TEST(StsViewRules, StatusCellJoinsItemsAndMarksMissingValues) {
  EXPECT_EQ(StatusCellText({}), L"");
  EXPECT_EQ(StatusCellText({{L"T", L"4.5"}}), L"T: 4.5");
  EXPECT_EQ(StatusCellText({{L"T", L"4.5"}, {L"RH", std::nullopt}, {L"", L"1"}}), L"T: 4.5 - RH: *** - : 1");
}

class StsRowOfNode : public Test::ViewsCatalogue {
 protected:
  // K631B5: P_T, P_H, P_U readings; P_SET1, P_SET2, P_BIT settings. Shows P_T and P_SET1.
  Node MakeNode() {
    Node node(L"K631B5");
    NodeOpt opt = node.Opt();
    opt.nm_ = L"Cold room";
    node.SetOpt(opt);
    // These labels, not the parameter names, are what the status cell prints, in position order.
    node.VIPOSt()[0] = {L"T", true};
    node.VIPOSt()[3] = {L"S1", true};
    return node;
  }
  // Collects each listed parameter's default value in the given order, for use as received values.
  InstrPars Defaults(const Node& node, const std::vector<std::size_t>& positions) {
    InstrPars values;
    for (std::size_t pos : positions) values.push_back(node.Params()[pos]->DefaultValue());
    return values;
  }
};

TEST_F(StsRowOfNode, ValuesNotReceivedShowStars) {
  const Node node = MakeNode();

  // A fresh node is still LS_to_check: grey cells, the TK_ALDEF alarm token, and *** for both
  // shown items.
  const StsRow row = StsRowOf(4, node, false, kText);

  EXPECT_EQ(row.address_, 4);
  EXPECT_EQ(row.texts_[0], L"Cold room");
  EXPECT_EQ(row.texts_[1], L"EN CTW_LS_to_check");
  EXPECT_EQ(row.texts_[2], L"EN TK_ALDEF");
  EXPECT_EQ(row.texts_[3], L"T: *** - S1: ***");
  EXPECT_EQ(row.colours_, (std::array<Rgb, 4>{kText, kGrey, kGrey, kGrey}));
}

TEST_F(StsRowOfNode, ReceivedReadingsShowTheirValuesOnly) {
  Node node = MakeNode();
  // Only reading positions are supplied, so T gets a value while the setting S1 stays ***.
  node.LatestReadings(Defaults(node, node.ReadingPositions()));
  node.St().link_ = LS_yes_link;

  const StsRow row = StsRowOf(4, node, false, kText);

  const auto& t = node.Params()[0];
  EXPECT_EQ(row.texts_[3], L"T: " + ValueToText(*t->Range(), t->DefaultValue(), false) + L" - S1: ***");
  EXPECT_EQ(row.texts_[1], L"EN CTW_LS_yes_link");
  EXPECT_EQ(row.colours_, (std::array<Rgb, 4>{kText, kDarkGreen, kDarkGreen, kText}));
}

// Lost link: the row keeps the last values on show, greyed as old, until the link is back.
TEST_F(StsRowOfNode, LastValuesStayGreyedWhileTheLinkIsLost) {
  Node node = MakeNode();
  node.LatestReadings(Defaults(node, node.ReadingPositions()));
  const auto& t = node.Params()[0];
  const std::wstring values = L"T: " + ValueToText(*t->Range(), t->DefaultValue(), false) + L" - S1: ***";
  struct Case {
    InstrLink link;
    Rgb status;
  };
  // The status text is the same in all three states; only its colour turns grey once the link is
  // lost.
  for (const Case& c : {Case{LS_yes_link, kText}, Case{LS_int_link, kText}, Case{LS_lost_link, kGrey}}) {
    node.St().link_ = c.link;

    const StsRow row = StsRowOf(4, node, false, kText);

    EXPECT_EQ(row.texts_[3], values) << c.link;
    EXPECT_EQ(row.colours_[3], c.status) << c.link;
  }
}

TEST_F(StsRowOfNode, LinkStateOutsideTheListIsRefused) {
  Node node = MakeNode();
  // Unlike StsColours with 9, StsRowOf throws std::invalid_argument here instead of building a
  // row.
  node.St().link_ = static_cast<InstrLink>(6);

  EXPECT_THROW(StsRowOf(4, node, false, kText), std::invalid_argument);
}

TEST_F(StsRowOfNode, HeaderIsTranslated) {
  SetCurrentLanguage(1);

  EXPECT_EQ(StsHeader(), (std::array<std::wstring, 4>{L"IT CTW_Name", L"IT CTW_Link", L"IT CTW_Alarm",
                                                      L"IT CTW_Status"}));
}

class StsRepaint : public Test::ViewsCatalogue {
 protected:
  // Addresses 1..254; every address in `inactive` switched off.
  MAP Network(const std::set<int>& inactive) {
    MAP map;
    const Node model(L"K632B1");
    for (int address = 1; address <= 254; ++address) {
      Node node = model;
      NodeOpt opt = node.Opt();
      // act_ is false only for the listed addresses; each address gets its own copy of the model
      // node.
      opt.act_ = inactive.count(address) == 0;
      node.SetOpt(opt);
      map.InsertNew(address, node);
    }
    return map;
  }
  const StsLayout layout_ = StsLayoutOf({20, 30});  // pitch -34, status anchor 1116
};

// Each rectangle spans x from 0 to status anchor plus widest text (1116 + 500 = 1616). It runs
// from its row's top down 33 units, one short of the next row, so neighbours never share a line.
// With every instrument active, the row number equals the address.
TEST_F(StsRepaint, ReceptionRepaintsExactlyItsRowAmong254) {
  const std::vector<int> active = ActiveAddresses(Network({}));

  for (int address = 1; address <= 254; ++address) {
    const auto rect = StsRepaintRect(layout_, active, address, 500);

    ASSERT_TRUE(rect) << address;
    EXPECT_EQ(*rect, (RectL{0, address * -34 - 10, 1616, address * -34 - 43})) << address;
    if (address > 1) {
      const RectL above = *StsRepaintRect(layout_, active, address - 1, 500);
      EXPECT_GT(above.bottom_, rect->top_) << "rows " << address - 1 << " and " << address << " overlap";
    }
  }
  // Last row: -10 - 254 × 34 = -8646, down to -8679.
  EXPECT_EQ(*StsRepaintRect(layout_, active, 254, 500), (RectL{0, -8646, 1616, -8679}));
}

// Inactive or absent addresses yield no rectangle. Rows count only active addresses, from 1: 4 is
// the second, and 101 is the 98th because 2, 3 and 100 are skipped.
TEST_F(StsRepaint, InactiveInstrumentsHaveNoRowAndDoNotCount) {
  const std::vector<int> active = ActiveAddresses(Network({2, 3, 100}));

  EXPECT_EQ(active.size(), 251u);
  EXPECT_FALSE(StsRepaintRect(layout_, active, 2, 0));
  EXPECT_FALSE(StsRepaintRect(layout_, active, 255, 0));
  EXPECT_EQ(StsRowNumber(active, 1), 1u);
  EXPECT_EQ(StsRowNumber(active, 4), 2u);
  EXPECT_EQ(StsRowNumber(active, 101), 98u);
  EXPECT_EQ(StsRepaintRect(layout_, active, 4, 0)->top_, RowTop(2, -34));
}

TEST_F(StsRepaint, ScrollExtentCoversHeaderRowsAndWidestText) {
  // Width is status anchor plus widest text (1116 + 700 = 1816). Height is 10 plus the pitch times
  // rows plus 2: 0 rows give 78.
  EXPECT_EQ(StsScrollExtent(layout_, 0, 0), (Extent{1116, 78}));
  EXPECT_EQ(StsScrollExtent(layout_, 254, 700), (Extent{1816, 10 + 256 * 34}));
}

}  // namespace
}  // namespace Velmara
