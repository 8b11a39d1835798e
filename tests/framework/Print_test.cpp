/*
 * Tests printing, PDF output, print preview and on-screen drawing, using views that draw to a
 * QPainter in units of a tenth of a millimetre. RowsView and TitledPages are fixed documents whose
 * pixels the tests can predict. Each page is rendered into a QImage where one pixel is one unit,
 * and then dark pixels are counted in chosen rectangles. The dialog tests install scoped
 * responders, so file choices and modal dialogs are answered inside the test.
 */
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>

#include "TempDir.hpp"
#include "base/LockedLog.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/MetricText.hpp"
#include "framework/Modal.hpp"
#include "framework/PrintJob.hpp"
#include "framework/ScrollView.hpp"

namespace Velmara {
namespace {

constexpr double kRow = 100;  // 1 cm rows

// Rows of 1 cm, each a black bar in its upper half, under a title, a rule and the page
// number; the same routine draws screen and paper.
class RowsView : public ScrollView {
 public:
  // The content is 1000 units wide and one kRow per row tall, so 75 rows give 7500 units.
  explicit RowsView(int rows) { SetContentSize(QSizeF(1000, rows * kRow)); }

  void OnDraw(QPainter& p, const UnitRect& clip) override {
    // In unit coordinates y falls going down the page, so row r spans -r*100 down to -r*100-100.
    // Only bars that meet the clip are painted.
    for (int r = 0; r * kRow < ContentSize().height(); ++r) {
      const UnitRect bar{0, -r * kRow, 1000, -r * kRow - kRow / 2};
      // The fill starts at the bar's lower edge and rises kRow/2, so it covers the same 50 units
      // the UnitRect names.
      if (bar.Intersects(clip)) p.fillRect(QRectF(0, bar.bottom_, 1000, kRow / 2), Qt::black);
    }
  }
};

// A page as the views print theirs: a title, a rule under it, the page number at the right.
class TitledPages : public Printable {
 public:
  // Always three pages, so asking for page 4 must fail.
  int PageCount(const QSizeF&) override { return 3; }
  void PrintPage(QPainter& p, const PageInfo& page) override {
    p.setFont(FontInUnits(QFont(), 50));
    DrawTextUnits(p, QPointF(100, -50), "Status of the network");
    // The rule is 10 units tall at y -160 and stops 100 units from each side; with 2000-unit paper
    // it is 1800 long and lands in pixel rows 150 to 159.
    p.fillRect(QRectF(100, -160, page.pageUnits_.width() - 200, 10), Qt::black);
    // Only this text differs between pages, which lets the test compare the rest of the page.
    DrawTextUnits(p, QPointF(page.pageUnits_.width() - 400, -50),
                  QString("Page %1 of %2").arg(page.page_).arg(page.pageCount_));
  }
};

// Dark pixels in a pixel rectangle of the image.
int DarkIn(const QImage& image, const QRect& area) {
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      // Pixels with a grey level below 128 count as dark.
      if (qGray(image.pixel(x, y)) < 128) ++dark;
    }
  }
  return dark;
}

QImage PaperAt254Dpi() {
  // The image is not cleared here; the checks for empty areas depend on rendering filling the
  // page.
  QImage image(2000, 2800, QImage::Format_RGB32);  // 200 x 280 mm, one pixel per unit
  // 10000 dots per metre is 0.1 mm per pixel (254 dpi), so pixel coordinates equal unit
  // coordinates.
  image.setDotsPerMeterX(10000);
  image.setDotsPerMeterY(10000);
  return image;
}

TEST(Printing, PrintedPageHoldsTitleRuleAndPageNumber) {
  TitledPages doc;
  QImage first = PaperAt254Dpi();
  QImage second = PaperAt254Dpi();

  ASSERT_TRUE(RenderPage(doc, first, 1));
  ASSERT_TRUE(RenderPage(doc, second, 2));

  EXPECT_GT(DarkIn(first, QRect(100, 50, 600, 60)), 200);          // the title
  EXPECT_EQ(DarkIn(first, QRect(100, 150, 1800, 10)), 1800 * 10);  // the rule, whole
  EXPECT_EQ(DarkIn(first, QRect(0, 170, 2000, 2000)), 0);          // nothing below
  const QRect number(1600, 50, 400, 60);
  EXPECT_GT(DarkIn(first, number), 100);
  // Pages 1 and 2 differ only in the number area, and the title and rule strip is identical.
  EXPECT_NE(first.copy(number), second.copy(number));               // its own number
  EXPECT_EQ(first.copy(0, 0, 1500, 200), second.copy(0, 0, 1500, 200));
  EXPECT_FALSE(RenderPage(doc, first, 4));
}

TEST(Printing, ScrollViewPagesItsDrawingAndEachPageStartsAtItsBand) {
  RowsView view(75);  // 75 cm of rows
  QImage page = PaperAt254Dpi();

  // 7500 units over 2800-unit pages needs 3 pages, because 2 pages cover only 5600 units.
  const int pages = view.PageCount(QSizeF(2000, 2800));
  ASSERT_TRUE(RenderPage(view, page, 2));

  EXPECT_EQ(pages, 3);
  // Page 2 starts with row 28 (280 mm down): a bar in the upper half of each row.
  EXPECT_EQ(DarkIn(page, QRect(0, 0, 1000, 50)), 1000 * 50);
  // Row 28 begins exactly at the top of page 2, so its lower half is empty.
  EXPECT_EQ(DarkIn(page, QRect(0, 50, 1000, 50)), 0);
  // Bars are 1000 units wide, so the right half of the paper stays blank.
  EXPECT_EQ(DarkIn(page, QRect(1000, 0, 1000, 2800)), 0);
}

TEST(Printing, PdfHoldsThePagesOfTheChosenRange) {
  VL::Test::TempDir dir;
  const QString file = QString::fromStdString((dir / "network.pdf").string());
  TitledPages doc;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setFromTo(2, 3);

  const int printed = PrintPages(doc, printer);

  EXPECT_EQ(printed, 2);
  const std::string pdf = VL::Test::ReadFile(file.toStdString());
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  std::size_t pageObjects = 0;
  // The trailing newline matches page objects but not the "/Type /Pages" tree node, so the count
  // equals the printed pages: 2 for the range 2 to 3.
  for (std::size_t at = pdf.find("/Type /Page\n"); at != std::string::npos;
       at = pdf.find("/Type /Page\n", at + 1)) {
    ++pageObjects;
  }
  EXPECT_EQ(pageObjects, 2u);
}

TEST(Printing, WithoutAPrinterThePrintCommandWritesAChosenPdf) {
  // This path is only taken when no printer exists.
  if (PrintersInstalled()) GTEST_SKIP() << "a printer is installed here";
  VL::Test::TempDir dir;
  const QString file = QString::fromStdString((dir / "chosen.pdf").string());
  TitledPages doc;
  FileRequest asked;
  // The responder records the request and answers with the file, in place of a real save dialog.
  ScopedFileResponder person([&](const FileRequest& request) {
    asked = request;
    return file;
  });

  const bool printed = PrintWithDialog(nullptr, doc);

  EXPECT_TRUE(printed);
  EXPECT_EQ(asked.mode_, FileRequest::Mode::Save);
  EXPECT_EQ(asked.filters_, "PDF (*.pdf)");
  EXPECT_EQ(asked.proposed_, PdfNameFor(doc.PrintTitle()));
  EXPECT_EQ(VL::Test::ReadFile(file.toStdString()).rfind("%PDF", 0), 0u);
}

TEST(Printing, PdfNameComesFromTheJobTitle) {
  const std::pair<QString, QString> cases[] = {
      {"plant.vlxd - Graphic - Ripening room", "plant.vlxd - Graphic - Ripening room.pdf"},
      {"Status - a/b\\c: \"x\" <y> | z?*", "Status - a b c x y z.pdf"},
      {"line\tbreak\nhere", "line break here.pdf"},
      {"Stanza di maturazione 7", "Stanza di maturazione 7.pdf"},
      {"", "print.pdf"},
      {"  ..  ", "print.pdf"},
      {"/", "print.pdf"},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(PdfNameFor(title), name) << title.toStdString();
}

TEST(Printing, ThePdfIsProposedInThePrintablesFolder) {
  if (PrintersInstalled()) GTEST_SKIP() << "a printer is installed here";
  struct InFolder : TitledPages {
    QString PrintTitle() const override { return "Status - plant.vlxd"; }
    QString PrintFolder() const override { return "/srv/plant"; }
  } doc;
  FileRequest asked;
  ScopedFileResponder person([&](const FileRequest& request) {
    asked = request;
    // An empty answer cancels the choice, so nothing is printed, but the proposed path can still
    // be checked.
    return QString();
  });

  EXPECT_FALSE(PrintWithDialog(nullptr, doc));
  EXPECT_EQ(asked.proposed_, "/srv/plant/Status - plant.vlxd.pdf");
}

TEST(Printing, CancellingThePdfChoicePrintsNothing) {
  if (PrintersInstalled()) GTEST_SKIP() << "a printer is installed here";
  TitledPages doc;
  ScopedFileResponder person([](const FileRequest&) { return QString(); });

  EXPECT_FALSE(PrintWithDialog(nullptr, doc));
}

TEST(Printing, PreviewShowsEveryPageThroughTheSameLoop) {
  RowsView view(75);
  int previewPages = 0;
  ScopedModalResponder person([&](QDialog& d) {
    auto& preview = dynamic_cast<QPrintPreviewDialog&>(d);
    auto* widget = preview.findChild<QPrintPreviewWidget*>();
    // Forces the pages to render before counting them. Rejecting the dialog afterwards prints
    // nothing.
    widget->updatePreview();
    previewPages = widget->pageCount();
    return int(QDialog::Rejected);
  });

  view.OnCommand(57609);  // print preview, as the menu sends it

  EXPECT_GE(previewPages, 3);
}

TEST(ScrollView, ScreenShowsTheSameDrawingScrolled) {
  RowsView view(40);
  view.resize(300, 200);
  view.show();
  const MetricMap top = view.ScreenMap();
  // Scrolls 30 pixels down.
  view.verticalScrollBar()->setValue(30);

  const MetricMap scrolled = view.ScreenMap();
  const QImage shot = view.viewport()->grab().toImage();
  const QRect firstBar = top.ToDeviceRect(UnitRect{0, 0, 1000, -kRow / 2});

  EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
  EXPECT_DOUBLE_EQ(scrolled.origin_.y(), -30);
  // The second bar sits one row's height in pixels below the first, and 30 pixels higher after
  // scrolling.
  EXPECT_EQ(scrolled.ToDeviceRect(UnitRect{0, -kRow, 1000, -kRow * 1.5}).top(),
            firstBar.top() + static_cast<int>(UnitsToPixels(kRow, top.dpiY_)) - 30);
  // The second bar starts at one row's height less the scroll.
  const int y = static_cast<int>(UnitsToPixels(kRow, top.dpiY_)) - 30 + 2;
  // The grabbed image is in device pixels, so the logical y is scaled by the device pixel ratio.
  EXPECT_LT(qGray(shot.pixel(5, y * shot.devicePixelRatio())), 128);
}

}  // namespace
}  // namespace Velmara
