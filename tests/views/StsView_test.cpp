#include "views/StsView.hpp"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <string>
#include <vector>

#include "ViewWidgetsFixture.hpp"
#include "framework/MetricText.hpp"
#include "network/Node.hpp"
#include "views/ViewFrame.hpp"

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

struct ClickCase {
  const char* what;
  int row;  // 0: the header, -1: below the last row
  int address;
};

class StsViewDoubleClick : public ViewWidgets, public ::testing::WithParamInterface<ClickCase> {};

// A double-click on an instrument's row asks for that instrument's program form; anywhere
// else nothing.
TEST_P(StsViewDoubleClick, RowGivesItsInstrument) {
  AddInstruments(4);
  NodeOpt off = *doc_->NodeOptions(2);
  off.act_ = false;  // no row: the rows are 1, 3, 4
  Node edited = *doc_->NodeCopy(2);
  edited.SetOpt(off);
  ASSERT_TRUE(doc_->EditNode(2, edited));
  StsView view(*doc_);
  view.resize(600, 400);
  view.show();
  QApplication::processEvents();
  std::vector<int> wanted;
  QObject::connect(&view, &StsView::ProgramFormWanted, [&](int address) { wanted.push_back(address); });
  const QRect first = view.RowRectOnScreen(1);
  const int pitch = first.height() - 2;
  const QPoint at(first.left() + 20, GetParam().row == -1 ? first.center().y() + 5 * pitch
                                                          : first.center().y() + (GetParam().row - 1) * pitch);

  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &click);

  if (GetParam().address == 0)
    EXPECT_TRUE(wanted.empty());
  else
    EXPECT_EQ(wanted, std::vector<int>{GetParam().address});
}

INSTANTIATE_TEST_SUITE_P(Cases, StsViewDoubleClick,
                         ::testing::Values(ClickCase{"first row", 1, 1}, ClickCase{"row after an inactive one", 2, 3},
                                           ClickCase{"last row", 3, 4}, ClickCase{"header", 0, 0},
                                           ClickCase{"below the rows", -1, 0}));

struct NameCase {
  const char* what;
  std::wstring name;
  bool moves;
};

class StsViewColumns : public ViewWidgets, public ::testing::WithParamInterface<NameCase> {};

// A name wider than its column pushes the link column (and the ones after) right; the
// layout is ready as soon as the edit's signal is handled, before any painting.
TEST_P(StsViewColumns, ANameNeverRunsIntoTheLinkColumn) {
  AddInstruments(2);
  StsView view(*doc_);
  const StsLayout before = view.Layout();
  Node edited = *doc_->NodeCopy(2);
  NodeOpt opt = edited.Opt();
  opt.nm_ = GetParam().name;
  edited.SetOpt(opt);

  ASSERT_TRUE(doc_->EditNode(2, edited));

  const StsLayout& after = view.Layout();
  const QFont font = ViewQFont(doc_->Font(FontKind::Status));
  const double nameWidth = TextExtentUnits(font, QString::fromStdWString(GetParam().name)).width();
  EXPECT_GE(after.anchors_[1], after.anchors_[0] + nameWidth);
  EXPECT_EQ(after.anchors_[1] != before.anchors_[1], GetParam().moves);
  for (std::size_t c = 1; c < 4; ++c) EXPECT_GE(after.anchors_[c], before.anchors_[c]) << c;
  EXPECT_EQ(view.ShownRow(2)->texts_[0], GetParam().name);
  EXPECT_GE(view.ContentSize().width(), after.anchors_[3]);
}

INSTANTIATE_TEST_SUITE_P(Cases, StsViewColumns,
                         ::testing::Values(NameCase{"short", L"Cold 1", false},
                                           NameCase{"long", L"Cold room number one of the north ripening hall", true}));

}  // namespace
}  // namespace Velmara::Test
