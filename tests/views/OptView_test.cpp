/*
 * Checks that OptView keeps the texts of its rows between paints and computes again only the rows
 * a document change made stale. The first test is parameterised on ChangeCase: it paints ten
 * instruments once, applies one change, forces another paint, and compares the growth of the
 * view's row counter with the table. The second test draws the view twice through DrawnTexts,
 * around an instrument edit and a new date format. It then reads the recorded texts to make sure
 * the second drawing shows the new ones.
 */
#include "views/OptView.hpp"

#include <QPainter>
#include <QStringList>

#include <functional>
#include <string>

#include "PageRecorder.hpp"
#include "ViewWidgetsFixture.hpp"
#include "framework/MetricMap.hpp"
#include "network/Node.hpp"

namespace Velmara::Test {
namespace {

// One row of the table: a label for failure messages, the change to apply to the document, and the
// number of rows the next paint must compute.
struct ChangeCase {
  const char* what;
  std::function<void(VlxDoc&)> change;
  std::size_t computed;  // rows whose texts the next paint computes, of 10
};

class OptViewCache : public ViewWidgets, public ::testing::WithParamInterface<ChangeCase> {};

// The view keeps its texts between paints and computes again only what a change made stale.
TEST_P(OptViewCache, ComputesAgainOnlyWhatAChangeMadeStale) {
  AddInstruments(10);
  OptView view(*doc_);
  view.resize(900, 400);
  view.show();
  QApplication::processEvents();
  QApplication::processEvents();  // the first drawing, with the extent set beforehand
  // All ten rows are computed on the first paint, so the cache starts full before any change is
  // applied.
  ASSERT_EQ(view.RowsComputed(), 10u);

  GetParam().change(*doc_);
  QApplication::processEvents();
  view.viewport()->repaint();  // a paint, whether or not the change asked for one

  // RowsComputed is a running total, so the ten rows of the first paint are subtracted to leave
  // only the rows this paint computed.
  EXPECT_EQ(view.RowsComputed() - 10, GetParam().computed) << GetParam().what;
}

ViewFont Larger(ViewFont font) {
  // A height of zero doubles to zero and would leave the font unchanged, so it becomes -40
  // instead; any other height is doubled, for example -12 becomes -24.
  font.font_.lfHeight = font.font_.lfHeight == 0 ? -40 : font.font_.lfHeight * 2;
  return font;
}

// The expected counts say an added or removed instrument recomputes every row left: 11 after
// adding one to ten, 9 after removing one. A change of the status font or of periodic reception
// recomputes none.
INSTANTIATE_TEST_SUITE_P(
    Changes, OptViewCache,
    ::testing::Values(
        ChangeCase{"nothing", [](VlxDoc&) {}, 0},
        ChangeCase{"readings received", [](VlxDoc& d) { d.Emit(3, DocSignal::RxOk); }, 1},
        ChangeCase{"settings registration failed", [](VlxDoc& d) { d.Emit(3, DocSignal::RhKo); }, 1},
        ChangeCase{"plot printed", [](VlxDoc& d) { d.Emit(7, DocSignal::PlotPrinted); }, 1},
        ChangeCase{"instrument edited",
                   [](VlxDoc& d) {
                     Node node = *d.NodeCopy(3);
                     NodeOpt opt = node.Opt();
                     opt.nm_ = L"Cold room";
                     node.SetOpt(opt);
                     ASSERT_TRUE(d.EditNode(3, node));
                   },
                   1},
        ChangeCase{"plot update of the whole network", [](VlxDoc& d) { d.Emit(0, DocSignal::PlotUpdate); }, 10},
        ChangeCase{"language", [](VlxDoc& d) { d.Emit(0, DocSignal::Language); }, 10},
        ChangeCase{"instrument added", [](VlxDoc& d) { ASSERT_TRUE(d.AddInstrument(11, L"K632B1")); }, 11},
        ChangeCase{"instrument removed", [](VlxDoc& d) { ASSERT_TRUE(d.RemoveInstrument(5)); }, 9},
        ChangeCase{"options font",
                   [](VlxDoc& d) { ASSERT_TRUE(d.SetFont(FontKind::Options, Larger(d.Font(FontKind::Options)))); },
                   10},
        ChangeCase{"interval display", [](VlxDoc& d) { ASSERT_TRUE(d.ToggleIntervalDisplay()); }, 10},
        ChangeCase{"date format",
                   [](VlxDoc& d) {
                     GraphOptions g = d.Graph();
                     g.dteFmt_.v_.s_ = L"%H:%M";
                     ASSERT_TRUE(d.SetGraphOptions(g));
                   },
                   10},
        ChangeCase{"periodic reception switched", [](VlxDoc& d) { ASSERT_TRUE(d.ToggleRx()); }, 0},
        ChangeCase{"status font",
                   [](VlxDoc& d) { ASSERT_TRUE(d.SetFont(FontKind::Status, Larger(d.Font(FontKind::Status)))); },
                   0}));

// What a paint draws after an edit and after a new date format: the new texts, not the kept ones.
TEST_F(ViewWidgets, OptionsViewDrawsTheTextsOfTheLastChange) {
  AddInstruments(3);
  OptView view(*doc_);
  // Each call draws on a fresh recording page of 1600 by 400 pixels. The area is in 0.1 mm with y
  // up, so the negative height reaches below the origin.
  const auto drawn = [&view] { return DrawnTexts(view, 1600, 400, UnitRect{0, 0, 20000, -1000}); };
  const QStringList first = drawn();
  Node node = *doc_->NodeCopy(2);
  NodeOpt opt = node.Opt();
  opt.nm_ = L"Cold room";
  node.SetOpt(opt);
  GraphOptions g = doc_->Graph();
  g.dteFmt_.v_.s_ = L"due %H:%M";

  // Both changes are made before the second drawing, so one paint has to pick up two kinds of
  // staleness at once.
  ASSERT_TRUE(doc_->EditNode(2, node));
  ASSERT_TRUE(doc_->SetGraphOptions(g));
  const QStringList after = drawn();

  EXPECT_FALSE(first.contains("Cold room"));
  EXPECT_TRUE(after.contains("Cold room"));
  EXPECT_TRUE(first.filter("due ").isEmpty());
  // The first drawing must not contain the new prefix. The second has 3 rows times 6 due times,
  // which gives 18 texts holding "due ".
  EXPECT_EQ(after.filter("due ").size(), 3 * 6);  // six due times a row
}

}  // namespace
}  // namespace Velmara::Test
