/*
 * Turns a Printable into printed pages, an image or a PDF. PrintPages measures the printer's paint
 * area in 0.1 mm, asks the document for its page count, clips the dialog's range to that count and
 * draws each page through DrawPage. DrawPage sets the units-to-pixels transform, so the document
 * draws in the same units on paper as on screen. The print, preview and setup dialogs share one
 * long-lived printer; with no printer installed, the print command asks for a PDF file instead and
 * prints to a second printer that copies the shared page layout.
 */
#include "framework/PrintJob.hpp"

#include <QDir>

#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/FileDialogs.hpp"
#include "framework/MetricMap.hpp"
#include "framework/Modal.hpp"
#include "framework/Printable.hpp"

namespace Velmara {

namespace {

// Save and restore keep the transform, and any clip the document sets, from carrying into the next
// page.
void DrawPage(QPainter& painter, Printable& doc, double dpiX, double dpiY, const PageInfo& info) {
  painter.save();
  painter.setTransform(MetricMap{dpiX, dpiY, QPointF()}.Transform());
  doc.PrintPage(painter, info);
  painter.restore();
}

}  // namespace

int PagesFor(double contentUnits, double pageUnits) {
  // A zero or negative size on either side gives one page. Content of 2970.0001 on pages of 297
  // gives 10.00000034, minus 1e-6 is 9.99999934, and its ceiling is 10, not 11.
  if (pageUnits <= 0 || contentUnits <= 0) return 1;
  // A sliver below a micrometre is rounding, not a page.
  return std::max(1, static_cast<int>(std::ceil(contentUnits / pageUnits - 1e-6)));
}

PageSpan PagesToPrint(int from, int to, int count) {
  // 0 or less for both bounds means the whole document. From 3 to 0 with 5 pages gives 3..5; from
  // 4 to 9 with 3 pages gives 4..3, an empty span.
  if (from <= 0 && to <= 0) return {1, count};
  const int first = std::max(1, from);
  const int last = std::min(count, to <= 0 ? count : to);
  return {first, last};
}

// Page 1 starts at y 0, and page 3 with a height of 2770 starts at -5540, since y goes negative
// down the drawing.
double PageTopUnits(int page, double pageUnits) { return -(page - 1) * pageUnits; }

int PrintPages(Printable& doc, QPrinter& printer) {
  // The paint area is taken at the printer's resolution, so its pixels convert to 0.1 mm with one
  // dpi on both axes.
  const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  const double dpi = printer.resolution();
  const QSizeF pageUnits(PixelsToUnits(area.width(), dpi), PixelsToUnits(area.height(), dpi));
  const int count = doc.PageCount(pageUnits);
  const PageSpan span = PagesToPrint(printer.fromPage(), printer.toPage(), count);
  // An empty span returns 0 pages before any painter is opened.
  if (span.first_ > span.last_) return 0;
  printer.setDocName(doc.PrintTitle());

  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  int printed = 0;
  for (int page = span.first_; page <= span.last_; ++page) {
    // newPage is called only between pages, since one before the first would leave a blank sheet.
    // A failing newPage ends the loop with the pages printed so far counted.
    if (page > span.first_ && !printer.newPage()) break;
    DrawPage(painter, doc, dpi, dpi, PageInfo{page, count, pageUnits});
    ++printed;
  }
  painter.end();
  return printed;
}

bool RenderPage(Printable& doc, QImage& image, int page) {
  // Dots per metre times 0.0254 metres per inch gives dots per inch; 3780 dots per metre gives
  // about 96 dpi.
  const double dpiX = image.dotsPerMeterX() * 0.0254;
  const double dpiY = image.dotsPerMeterY() * 0.0254;
  const QSizeF pageUnits(PixelsToUnits(image.width(), dpiX), PixelsToUnits(image.height(), dpiY));
  const int count = doc.PageCount(pageUnits);
  if (page < 1 || page > count) return false;
  // The image is cleared to white before drawing, so its earlier pixels do not show through.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  DrawPage(painter, doc, dpiX, dpiY, PageInfo{page, count, pageUnits});
  return true;
}

QPrinter& SharedPrinter() {
  // Kept for the whole run: its destructor must not run after the application's.
  static auto* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

bool PrintersInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

QString PdfNameFor(const QString& title) {
  QString name;
  for (const QChar c : title) {
    // Control characters and the listed characters become blanks, and simplified() then trims the
    // ends and merges runs of blanks. "Plant: A/B" becomes "Plant  A B", then "Plant A B.pdf".
    const bool unfit = c.category() == QChar::Other_Control || c == u'/' || c == u'\\' || c == u':' ||
                       c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
    name += unfit ? QChar(u' ') : c;
  }
  name = name.simplified();
  // A name of dots alone would name the folder itself or its parent.
  if (name.isEmpty() || name.count(u'.') == name.size()) name = QStringLiteral("print");
  return name + QStringLiteral(".pdf");
}

bool PrintWithDialog(QWidget* parent, const QString& title, const PrintJobPaint& paint, const QString& folder) {
  QPrinter& printer = SharedPrinter();
  // With a printer installed, the native print dialog chooses and configures the shared printer,
  // and the job then paints on it.
  if (PrintersInstalled()) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setDocName(title);
    QPrintDialog dialog(&printer, parent);
    if (RunModal(dialog) != QDialog::Accepted) return false;
    return paint(printer);
  }
  FileRequest request;
  request.mode_ = FileRequest::Mode::Save;
  request.title_ = title;
  request.filters_ = QStringLiteral("PDF (*.pdf)");
  request.suffix_ = QStringLiteral("pdf");
  // The name is proposed inside the document's folder when one is given, otherwise as a bare name,
  // leaving the folder to the save dialog.
  request.proposed_ = folder.isEmpty() ? PdfNameFor(title) : QDir(folder).filePath(PdfNameFor(title));
  const QString file = ChooseFile(parent, request);
  if (file.isEmpty()) return false;
  QPrinter pdf(QPrinter::HighResolution);
  // A separate printer for the PDF leaves the shared printer's output format untouched, while the
  // page layout copied from it carries over.
  pdf.setPageLayout(printer.pageLayout());
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(file);
  pdf.setDocName(title);
  return paint(pdf);
}

bool PrintWithDialog(QWidget* parent, Printable& doc) {
  // True only when at least one page came out.
  return PrintWithDialog(
      parent, doc.PrintTitle(), [&doc](QPrinter& printer) { return PrintPages(doc, printer) > 0; }, doc.PrintFolder());
}

void PrintPreview(QWidget* parent, const QString& title, const PrintJobPaint& paint) {
  QPrinter& printer = SharedPrinter();
  // The dialog takes its caption from the printer's job name, which the last job left.
  printer.setDocName(title);
  QPrintPreviewDialog dialog(&printer, parent);
  // The dialog emits paintRequested each time it needs its pages drawn; the job's boolean result
  // is ignored here.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&paint](QPrinter* shown) { paint(*shown); });
  RunModal(dialog);
}

void PrintPreview(QWidget* parent, Printable& doc) {
  PrintPreview(parent, doc.PrintTitle(), [&doc](QPrinter& printer) { return PrintPages(doc, printer) > 0; });
}

void PrintSetup(QWidget* parent) {
  QPageSetupDialog dialog(&SharedPrinter(), parent);
  RunModal(dialog);
}

}  // namespace Velmara
