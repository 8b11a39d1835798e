#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "ViewsFixture.hpp"
#include "base/Utf8.hpp"
#include "document/SerialText.hpp"
#include "views/SerViewRules.hpp"

namespace Velmara {
namespace {

using S = DocSignal;

struct GrowthCase {
  SerCursor before;
  DocSignal signal;
  std::size_t held;
  std::size_t newLines;
  SerCursor after;
  SerRows band;
  std::size_t dropped;
  SerRows fresh;
};

class SerGrowthTable : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(SerGrowthTable, MovesCursorAndStartAndGivesTheBand) {
  const GrowthCase& c = GetParam();

  const SerGrowth growth = SerOnGrowth(c.before, c.signal, c.held, c.newLines);

  EXPECT_EQ(growth.cursor_, c.after);
  EXPECT_EQ(growth.band_, c.band);
  EXPECT_EQ(growth.dropped_, c.dropped);
  EXPECT_EQ(growth.fresh_, c.fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerGrowthTable,
    ::testing::Values(
        // the first line
        GrowthCase{{0, 0, 0}, S::SerialTextGrew, 1, 1, {1, 0, 0}, {0, 1}, 0, {0, 1}},
        // two new lines: from the last known one, which may have grown, to the newest
        GrowthCase{{5, 4, 0}, S::SerialTextGrew, 7, 2, {7, 6, 0}, {4, 7}, 0, {4, 7}},
        // the last line grew, no new line
        GrowthCase{{7, 6, 0}, S::SerialTextGrew, 7, 0, {7, 6, 0}, {6, 7}, 0, {6, 7}},
        // the 10001st line: every row moves up one, the last known one and the new one are fresh
        GrowthCase{{10000, 9999, 0}, S::SerialTextWrapped, 10000, 1, {10000, 0, 1}, {0, 10000}, 1, {9998, 10000}},
        GrowthCase{{10000, 0, 1}, S::SerialTextWrapped, 10000, 1, {10000, 1, 2}, {0, 10000}, 1, {9998, 10000}},
        GrowthCase{{10000, 9999, 0}, S::SerialTextWrapped, 10000, 0, {10000, 0, 1}, {0, 10000}, 1, {9998, 10000}},
        // one append crossing the limit with three lines drops two
        GrowthCase{{9999, 9998, 0}, S::SerialTextWrapped, 10000, 3, {10000, 1, 2}, {0, 10000}, 2, {9996, 10000}},
        // more lines than the ring holds in one append, or a view that knew no line: nothing is kept
        GrowthCase{{10000, 9999, 0}, S::SerialTextWrapped, 10000, 10001, {10000, 0, 1}, {0, 10000}, 10000, {0, 10000}},
        GrowthCase{{0, 0, 0}, S::SerialTextWrapped, 10000, 1, {10000, 1, 2}, {0, 10000}, 10000, {0, 10000}},
        // a new, shorter text starts over
        GrowthCase{{50, 49, 0}, S::SerialTextGrew, 2, 2, {2, 1, 0}, {0, 2}, 0, {0, 2}}));

TEST(SerViewRules, RestartAfterAFontChangeBeginsAfterTheCursor) {
  EXPECT_EQ(SerRestart({10000, 0, 1}, 10000).start_, 1u);
  EXPECT_EQ(SerRestart({10000, 9999, 0}, 10000).start_, 0u);
  EXPECT_EQ(SerRestart({5, 4, 0}, 5).start_, 0u);
  EXPECT_EQ(SerRestart({}, 0).start_, 0u);
}

// Drives the rules with the document's ring as a widget would: one signal per append.
class SerRing : public ::testing::Test {
 protected:
  DocSignal Append(const std::wstring& text) {
    const std::uint64_t before = ring_.Started();
    const bool dropped = ring_.Append(text, 0);
    const DocSignal signal = dropped ? S::SerialTextWrapped : S::SerialTextGrew;
    last_ = SerOnGrowth(cursor_, signal, ring_.Size(), static_cast<std::size_t>(ring_.Started() - before));
    cursor_ = last_.cursor_;
    return signal;
  }
  // A line without its time prefix.
  std::wstring Text(std::size_t index) const { return ring_.Line(index).substr(10); }
  std::size_t NewestRow() const { return SerRowOfSlot(cursor_, ring_.Size(), cursor_.cursor_); }

  SerialText ring_;
  SerCursor cursor_;
  SerGrowth last_;
};

TEST_F(SerRing, The10001stLineDropsTheFirstAndStaysNewestAtTheBottom) {
  Append(L"line 1");
  for (int i = 2; i <= 10000; ++i) ASSERT_EQ(Append(L"\nline " + std::to_wstring(i)), S::SerialTextGrew) << i;
  ASSERT_EQ(cursor_, (SerCursor{10000, 9999, 0}));

  const DocSignal signal = Append(L"\nline 10001");

  EXPECT_EQ(signal, S::SerialTextWrapped);
  EXPECT_EQ(ring_.Size(), 10000u);
  EXPECT_EQ(Text(0), L"line 2");
  EXPECT_EQ(cursor_, (SerCursor{10000, 0, 1}));
  EXPECT_EQ(NewestRow(), 9999u);
  EXPECT_EQ(Text(NewestRow()), L"line 10001");
  EXPECT_EQ(last_.band_, (SerRows{0, 10000}));
}

TEST_F(SerRing, ViewOpenedOnAFullRingFollowsIt) {
  Append(L"line 1");
  for (int i = 2; i <= 10500; ++i) Append(L"\nline " + std::to_wstring(i));
  cursor_ = SerCursorOf(ring_.Size());

  Append(L"\nline 10501");

  EXPECT_EQ(NewestRow(), 9999u);
  EXPECT_EQ(Text(NewestRow()), L"line 10501");
  EXPECT_EQ(SerCursorOf(0), SerCursor{});
}

TEST_F(SerRing, SeveralLinesInOneAppendKeepTheNewestAtTheBottom) {
  Append(L"line 1");
  for (int i = 2; i <= 9999; ++i) Append(L"\nline " + std::to_wstring(i));

  Append(L"\na\nb\nc");

  EXPECT_EQ(cursor_, (SerCursor{10000, 1, 2}));
  EXPECT_EQ(NewestRow(), 9999u);
  EXPECT_EQ(Text(NewestRow()), L"c");
  EXPECT_EQ(Text(SerRowOfSlot(cursor_, ring_.Size(), cursor_.start_)), L"line 3");
}

TEST_F(SerRing, GrowingTextRepaintsOnlyTheNewBand) {
  Append(L"one\ntwo");

  Append(L" more\nthree\nfour");

  EXPECT_EQ(last_.band_, (SerRows{1, 4}));
}

TEST(SerViewRules, ScrollingToTheEndShowsTheNewestLines) {
  const SerRowGrid grid{kSerTopMargin, 30};
  const int offset = SerGridHeight(grid, 10000) - 600;

  EXPECT_EQ(offset, 10 + 10000 * 30 - 600);
  EXPECT_EQ(SerVisibleRows(grid, offset, 600, 10000), (SerRows{9980, 10000}));
  EXPECT_EQ(SerVisibleRows(grid, 0, 600, 5), (SerRows{0, 5}));
  EXPECT_EQ(SerVisibleRows(grid, 15, 60, 100), (SerRows{0, 3}));
}

struct GridCase {
  int lineHeight;
  double dpi;
  double ratio;
  SerRowGrid grid;
};

class SerScreenGridTable : public ::testing::TestWithParam<GridCase> {};

TEST_P(SerScreenGridTable, RoundsThePitchUpAndTheMarginToTheNearestPixel) {
  const GridCase& c = GetParam();

  EXPECT_EQ(SerScreenGrid(c.lineHeight, c.dpi, c.ratio), c.grid);
}

INSTANTIATE_TEST_SUITE_P(Cases, SerScreenGridTable,
                         ::testing::Values(GridCase{40, 96, 1, {4, 16}},    // 15.1 pixels
                                           GridCase{254, 96, 1, {4, 96}},   // exactly an inch
                                           GridCase{40, 254, 1, {10, 40}},  // a pixel per unit
                                           GridCase{1, 10, 1, {0, 1}},      // never below one pixel
                                           // scaled screens: whole device pixels too
                                           GridCase{40, 96, 2, {4, 16}},      // 32 device pixels
                                           GridCase{23, 96, 1.5, {4, 10}},    // 8.7: not 9 (13.5)
                                           GridCase{23, 96, 1.25, {4, 12}},   // 15, not 11.25 to 13.75
                                           GridCase{40, 96, 1.33, {4, 16}}));  // none near: as before

// Grid of 16-pixel rows below 4 pixels, viewport of 320 pixels (20 rows). A full ring is
// 160004 pixels high; at the bottom the scroll position is 159684.
struct AppendCase {
  const char* what;
  int offset;
  int maxBefore;
  int maxAfter;
  std::size_t dropped;
  SerRows fresh;
  SerAppendRepaint repaint;
};

class SerAppendTable : public ::testing::TestWithParam<AppendCase> {};

TEST_P(SerAppendTable, MovesTheDrawnRowsAndRepaintsOnlyWhatIsNew) {
  const AppendCase& c = GetParam();
  const SerAppendView view{{4, 16}, 320, c.offset, c.maxBefore, c.maxAfter, c.dropped, c.fresh};

  EXPECT_EQ(SerAppendRepaintOf(view), c.repaint) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerAppendTable,
    ::testing::Values(
        AppendCase{"full ring at the bottom: one row up, the last two drawn", 159684, 159684, 159684, 1,
                   {9998, 10000}, {159684, -16, 288, 320}},
        AppendCase{"three lines dropped at once", 159684, 159684, 159684, 3, {9996, 10000}, {159684, -48, 256, 320}},
        AppendCase{"growing ring at the bottom follows the newest", 1284, 1284, 1300, 0, {99, 101},
                   {1300, -16, 288, 320}},
        AppendCase{"a short text that fits moves nothing", 0, 0, 0, 0, {2, 4}, {0, 0, 36, 68}},
        AppendCase{"scrolled up in a full ring: the same lines stay in place", 1000, 159684, 159684, 1,
                   {9998, 10000}, {984, 0, 0, 0}},
        AppendCase{"scrolled up in a growing ring: nothing in sight changes", 500, 1284, 1300, 0, {99, 101},
                   {500, 0, 0, 0}},
        AppendCase{"at the top of a full ring the oldest line leaves", 0, 159684, 159684, 1, {9998, 10000},
                   {0, -16, 304, 320}},
        AppendCase{"a move beyond the viewport draws all of it", 159684, 159684, 159684, 10000, {0, 10000},
                   {159684, 0, 0, 320}},
        AppendCase{"twenty rows moved are the whole viewport", 159684, 159684, 159684, 20, {9980, 10000},
                   {159684, 0, 0, 320}}));

}  // namespace
}  // namespace Velmara

namespace Velmara {
namespace {

TEST(SerialFile, EveryLineHeldOldestFirstEachEndedByALineFeed) {
  SerialText text;
  EXPECT_EQ(SerialFileText(text), "");
  text.Append(L"R 01\nW \u00e802", 0);  // a non-ASCII character goes out as UTF-8

  const std::string bytes = SerialFileText(text);

  ASSERT_EQ(text.Size(), 2u);
  EXPECT_EQ(bytes, ToUtf8(text.Line(0)) + "\n" + ToUtf8(text.Line(1)) + "\n");
  EXPECT_NE(bytes.find("W \xc3\xa8" "02\n"), std::string::npos);
}

TEST(SerialFile, ProposedNameCarriesTheLocalTime) {
  std::time_t now = 0;
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 14;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  now = std::mktime(&local);

  EXPECT_EQ(SerialFileName(now), L"VL_Ser_Comm_20261214_090507.txt");
}

}  // namespace
}  // namespace Velmara

namespace Velmara {
namespace {

struct WidestCase {
  const char* what;
  SerRows rows;
  bool trace;
  int widest;  // past 10 units for each prefix character; -1: no line at all
};

// The trace's texts come from the catalogue.
class SerWidestTable : public Test::ViewsCatalogue, public ::testing::WithParamInterface<WidestCase> {};

// Raw text 10 units a character and a bit, so that the width rounds up; every trace 500.
TEST_P(SerWidestTable, TheWidestLineAsDrawn) {
  SerialText text;
  text.Append(std::wstring(L"ab\n:02180184000F52\n") + std::wstring(30, L'x'), 0);
  ASSERT_EQ(text.Size(), 3u);
  const int prefix = static_cast<int>(text.Line(0).size()) - 2;
  const SerTextWidth width = [](const std::wstring& t, bool trace) { return trace ? 500 : t.size() * 10 + 0.5; };

  const int widest = SerWidestLine(text, GetParam().rows, GetParam().trace, width);

  EXPECT_EQ(widest, GetParam().widest < 0 ? 0 : prefix * 10 + GetParam().widest) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerWidestTable,
    ::testing::Values(WidestCase{"the longest raw line", {0, 3}, false, 301},
                      WidestCase{"a record line with its trace a gap after it", {0, 3}, true, 150 + 40 + 500 + 1},
                      WidestCase{"a line without records shows no trace", {2, 3}, true, 301},
                      WidestCase{"only the rows asked", {0, 2}, false, 151},
                      WidestCase{"rows past the lines held", {2, 9}, false, 301},
                      WidestCase{"no row", {1, 1}, true, -1}));

}  // namespace
}  // namespace Velmara
