#include "views/StsView.hpp"

#include <QScrollBar>

#include <algorithm>

#include "ViewWidgetsFixture.hpp"

namespace Velmara::Test {
namespace {

class StsViewTest : public ViewWidgets, public ::testing::WithParamInterface<int> {};

// A reception for one instrument of a full network asks to repaint its row and nothing else.
TEST_P(StsViewTest, ReceptionRepaintsOnlyItsRow) {
  AddInstruments(254);
  StsView view(*doc_);
  view.resize(700, 400);
  view.show();
  PaintRegions paints;
  view.viewport()->installEventFilter(&paints);
  QApplication::processEvents();
  QApplication::processEvents();  // the first drawing sets the extent, which repaints
  // Bring the row into sight, then let every pending repaint finish.
  const int address = GetParam();
  const QRect rowAtTop = view.RowRectOnScreen(address);
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + rowAtTop.top() - 40);
  QApplication::processEvents();
  QApplication::processEvents();
  paints.painted_ = QRegion();

  doc_->Emit(address, DocSignal::RxOk);
  QApplication::processEvents();

  const QRect row = view.RowRectOnScreen(address);
  ASSERT_FALSE(row.isEmpty());
  EXPECT_EQ(paints.painted_, QRegion(row.intersected(view.viewport()->rect())));
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, StsViewTest, ::testing::Values(1, 127, 254));

TEST_F(ViewWidgets, UncoveringRepaintsEverything) {
  AddInstruments(3);
  StsView view(*doc_);
  view.resize(500, 300);
  view.show();
  PaintRegions paints;
  view.viewport()->installEventFilter(&paints);
  QApplication::processEvents();
  paints.painted_ = QRegion();
  view.viewport()->repaint();  // what an uncovered window gets
  EXPECT_EQ(paints.painted_, QRegion(view.viewport()->rect()));
}

}  // namespace
}  // namespace Velmara::Test
