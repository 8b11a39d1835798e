#include "views/SerView.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>
#include <string>

#include "PageRecorder.hpp"
#include "TempDir.hpp"
#include "ViewWidgetsFixture.hpp"
#include "document/SerialText.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/MetricMap.hpp"
#include "views/SerViewRules.hpp"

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

// What the viewport shows on screen now (the window's backing store, not a fresh drawing).
QImage OnScreen(const SerView& view) {
  const QPoint at = view.viewport()->mapTo(&view, QPoint(0, 0));
  const QSize size = view.viewport()->size();
  return QGuiApplication::primaryScreen()
      ->grabWindow(view.winId(), at.x(), at.y(), size.width(), size.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QImage DrawnAfresh(const SerView& view) {
  return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A scaled screen's backing store does not read back pixel for pixel; there only what was
// repainted is checked.
void ExpectDrawnAsAfresh(const SerView& view) {
  if (view.devicePixelRatioF() == 1) {
    EXPECT_EQ(OnScreen(view), DrawnAfresh(view));
  }
}

class SerialViewOnFullRing : public ViewWidgets {
 protected:
  void SetUp() override {
    ViewWidgets::SetUp();
    // Rows about 15 pixels apart: on a screen scaled by one and a half not whole in device
    // pixels unless the view rounds them further.
    ViewFont font = doc_->Font(FontKind::Status);
    font.font_.lfHeight = -33;
    ASSERT_TRUE(doc_->SetFont(FontKind::Status, font));
    for (std::size_t n = 1; n <= SerialText::kMaxLines + 1; ++n) doc_->SerialTroubleshootText(Numbered(n));
    view_ = std::make_unique<SerView>(*doc_);
    view_->resize(600, 300);
    view_->show();
    QApplication::processEvents();
    view_->viewport()->installEventFilter(&painted_);
  }
  void TearDown() override {
    view_.reset();
    ViewWidgets::TearDown();
  }
  void Append(std::size_t from, std::size_t count) {
    for (std::size_t n = from; n < from + count; ++n) doc_->SerialTroubleshootText(Numbered(n));
    QApplication::processEvents();
  }

  std::unique_ptr<SerView> view_;
  PaintRegions painted_;
};

// At the bottom an append moves the drawn rows up and draws only the new ones; the pixels
// are those of a full drawing.
TEST_F(SerialViewOnFullRing, AppendAtTheBottomDrawsOnlyTheNewRows) {
  const int pitch = view_->ScreenGrid().pitch_;
  const int height = view_->viewport()->height();

  Append(20000, 1);

  EXPECT_EQ(view_->VisibleRows().end_, SerialText::kMaxLines);
  EXPECT_EQ(view_->verticalScrollBar()->value(), view_->verticalScrollBar()->maximum());
  ASSERT_FALSE(painted_.painted_.isEmpty());
  EXPECT_GE(painted_.painted_.boundingRect().top(), height - 3 * pitch);
  ExpectDrawnAsAfresh(*view_);
}

// Several appends between two paints, and lines wider than any before, still leave the
// screen as a full drawing would.
TEST_F(SerialViewOnFullRing, BurstsOfAppendsLeaveNothingStale) {
  for (std::size_t n = 0; n < 5; ++n) doc_->SerialTroubleshootText(Numbered(30000 + n));
  QApplication::processEvents();
  doc_->SerialTroubleshootText(L"a much wider line than every line before it, so that the extent grows\n");
  QApplication::processEvents();

  ExpectDrawnAsAfresh(*view_);
}

// Scrolled up, an append leaves the lines in sight where they are and draws nothing.
TEST_F(SerialViewOnFullRing, ScrolledUpTheLinesInSightStayPut) {
  QScrollBar* bar = view_->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  QApplication::processEvents();
  const SerRows before = view_->VisibleRows();
  const std::wstring top = doc_->SerialLines().Line(before.first_);
  const QImage shown = OnScreen(*view_);
  painted_.painted_ = QRegion();

  Append(20000, 3);

  const SerRows after = view_->VisibleRows();
  EXPECT_EQ(after.first_ + 3, before.first_);
  EXPECT_EQ(doc_->SerialLines().Line(after.first_), top);
  EXPECT_TRUE(painted_.painted_.isEmpty());
  EXPECT_EQ(OnScreen(*view_), shown);
  ExpectDrawnAsAfresh(*view_);
}

// A text growing line by line past the viewport's height (the scroll bar comes) is on
// screen as a full drawing would show it, newest line at the bottom.
TEST_F(ViewWidgets, SerialViewGrowingPastItsHeightLeavesNothingStale) {
  SerView view(*doc_);
  view.resize(600, 300);
  view.show();
  QApplication::processEvents();

  for (std::size_t n = 1; n <= 40; ++n) {
    doc_->SerialTroubleshootText(Numbered(n));
    QApplication::processEvents();
  }

  EXPECT_EQ(view.VisibleRows().end_, doc_->SerialLines().Size());
  EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
  ExpectDrawnAsAfresh(view);
}

// The decoded trace shows beside a record line only once the toggle is on.
TEST_F(ViewWidgets, SerialViewShowsTheDecodedTraceOnlyWhenAsked) {
  doc_->SerialTroubleshootText(L":02180184000F52 to be sent by PC\n");
  SerView view(*doc_);
  const auto drawn = [&view] { return DrawnTexts(view, 800, 200, UnitRect{0, 0, 2000, -500}).join('\n'); };
  EXPECT_FALSE(view.TraceShown());
  EXPECT_FALSE(drawn().contains("EN CTW_Trace_Read"));
  view.SetTraceShown(true);
  EXPECT_TRUE(drawn().contains("#1 EN CTW_Trace_Read blk 0 len 2 EN CTW_Trace_Sum_Ok"));
}

}  // namespace
}  // namespace Velmara::Test

namespace Velmara::Test {
namespace {

// Clearing empties the document's text: every serial view starts blank, then grows again.
TEST_F(ViewWidgets, ClearedSerialTextLeavesEveryViewBlankAndGrowingAgain) {
  SerView first(*doc_);
  SerView second(*doc_);
  for (SerView* view : {&first, &second}) {
    view->resize(600, 300);
    view->show();
  }
  for (std::size_t n = 1; n <= 50; ++n) doc_->SerialTroubleshootText(Numbered(n));
  QApplication::processEvents();
  ASSERT_GT(first.verticalScrollBar()->maximum(), 0);

  first.ClearLines();
  QApplication::processEvents();

  EXPECT_EQ(doc_->SerialLines().Size(), 0u);
  for (SerView* view : {&first, &second}) {
    EXPECT_EQ(view->VisibleRows(), SerRows{});
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
  }
  doc_->SerialTroubleshootText(L"after\n");
  QApplication::processEvents();
  for (SerView* view : {&first, &second}) {
    EXPECT_EQ(view->VisibleRows(), (SerRows{0, 2}));
    EXPECT_EQ(view->Cursor().known_, 2u);
  }
}

struct SaveCase {
  const char* what;
  std::size_t lines;
};

class SerialViewSave : public ViewWidgets, public ::testing::WithParamInterface<SaveCase> {};

// Save writes what the view holds to the chosen file, replacing an older one.
TEST_P(SerialViewSave, WritesTheLinesHeldToTheChosenFile) {
  TempDir dir;
  const std::filesystem::path target = dir.Write("trace.txt", "an older file\n");
  for (std::size_t n = 1; n <= GetParam().lines; ++n) doc_->SerialTroubleshootText(Numbered(n));
  SerView view(*doc_);
  FileRequest asked;
  ScopedFileResponder answer([&](const FileRequest& request) {
    asked = request;
    return QString::fromStdString(target.string());
  });

  view.SaveLinesAs();

  EXPECT_EQ(asked.mode_, FileRequest::Mode::Save);
  EXPECT_EQ(asked.suffix_, QStringLiteral("txt"));
  EXPECT_EQ(ReadFile(target), SerialFileText(doc_->SerialLines()));
  if (GetParam().lines > 0) {
    const std::string newest = "line " + std::to_string(GetParam().lines) + "\n";
    EXPECT_NE(ReadFile(target).find(newest), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialViewSave,
                         ::testing::Values(SaveCase{"empty", 0}, SaveCase{"some", 3}, SaveCase{"full ring", 10001}));

TEST_F(ViewWidgets, SerialViewSaveToAMissingFolderFailsAndSaysWhy) {
  doc_->SerialTroubleshootText(L"one\n");
  SerView view(*doc_);
  TempDir dir;
  std::string error;

  EXPECT_FALSE(view.SaveLines(QString::fromStdString((dir / "no/such/folder/trace.txt").string()), &error));

  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

}  // namespace
}  // namespace Velmara::Test
