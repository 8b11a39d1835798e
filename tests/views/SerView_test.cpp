#include "views/SerView.hpp"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <string>

#include "PageRecorder.hpp"
#include "ViewWidgetsFixture.hpp"
#include "document/SerialText.hpp"
#include "framework/MetricMap.hpp"

namespace Velmara::Test {
namespace {

std::wstring Numbered(std::size_t n) { return L"line " + std::to_wstring(n) + L"\n"; }

// The 10001st line drops the oldest; the view still shows the newest at the bottom.
TEST_F(ViewWidgets, SerialViewKeepsTheNewestLineInSightPastAFullRing) {
  SerView view(*doc_);
  view.resize(600, 300);
  view.show();
  QApplication::processEvents();
  for (std::size_t n = 1; n <= SerialText::kMaxLines + 1; ++n) doc_->SerialTroubleshootText(Numbered(n));
  QApplication::processEvents();

  const SerialText& text = doc_->SerialLines();
  ASSERT_EQ(text.Size(), SerialText::kMaxLines);
  const SerRows shown = view.VisibleRows();
  EXPECT_EQ(shown.end_, text.Size());
  EXPECT_GT(shown.end_, shown.first_ + 1);
  // The last line is the one the final line break started; the one above it is the 10001st.
  EXPECT_NE(text.Line(shown.end_ - 2).find(L"line 10001"), std::wstring::npos);
  EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
}

// The decoded trace shows beside a record line only once the toggle is on.
TEST_F(ViewWidgets, SerialViewShowsTheDecodedTraceOnlyWhenAsked) {
  doc_->SerialTroubleshootText(L":02180184000F52 to be sent by PC\n");
  SerView view(*doc_);
  const auto drawn = [&view] {
    PageRecorder device(800, 200, 96);
    {
      QPainter painter(&device);
      painter.setTransform(MetricMap{96, 96, QPointF()}.Transform());
      view.OnDraw(painter, UnitRect{0, 0, 2000, -500});
    }
    QStringList texts;
    for (const auto& t : device.Engine().texts_) texts << t.text_;
    return texts.join('\n');
  };
  EXPECT_FALSE(view.TraceShown());
  EXPECT_FALSE(drawn().contains("EN CTW_Trace_Read"));
  view.SetTraceShown(true);
  EXPECT_TRUE(drawn().contains("#1 EN CTW_Trace_Read blk 0 len 2 EN CTW_Trace_Sum_Ok"));
}

}  // namespace
}  // namespace Velmara::Test
