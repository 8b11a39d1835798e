/*
 * Draws a graph canvas onto a paint device, such as a printer page or an A4 landscape PDF. The
 * canvas is restyled for the device's resolution, rendered, and then given its screen style back.
 * Printing without a dialog uses the default printer when there is one; otherwise it writes the
 * PDF and logs it.
 */
#include "views/GraphPaper.hpp"

#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "views/GraphCanvas.hpp"
#include "views/GraphPrint.hpp"

namespace Velmara {

namespace {

constexpr int kPdfResolution = 300;

}  // namespace

bool PaintGraph(GraphCanvas& canvas, QPaintDevice& device, const GraphPageArea& area, const GraphOptions& options) {
  // Without a plot, or with an empty area, nothing is drawn, false is returned and the style is
  // left untouched.
  if (!canvas.HasPlot() || area.width_ <= 0 || area.height_ <= 0) return false;
  const GraphStyle screen = canvas.Style();
  // Laid out for the device itself: a layout made for the screen and scaled up would
  // leave the plot's sizes in screen pixels.
  canvas.ApplyStyle(StyleOf(options, area.dpi_, true));
  QCPPainter painter;
  bool ok = painter.begin(&device);
  if (ok) {
    canvas.toPainter(&painter, area.width_, area.height_);
    ok = painter.end();
  }
  // The screen style is restored whether or not painting succeeded, so the widget keeps drawing at
  // screen sizes.
  canvas.ApplyStyle(screen);
  return ok;
}

bool PaintGraphPage(GraphCanvas& canvas, QPagedPaintDevice& device, const GraphOptions& options) {
  // The printable rectangle inside the page margins, in millimetres, is sized into the area
  // together with the device's logical dots per inch.
  const QRectF printable = device.pageLayout().paintRect(QPageLayout::Millimeter);
  return PaintGraph(canvas, device,
                    GraphPageAreaOf(printable.width(), printable.height(), device.logicalDpiX(), device.logicalDpiY()),
                    options);
}

bool WriteGraphPdf(GraphCanvas& canvas, const QString& path, const GraphOptions& options) {
  QPdfWriter pdf(path);
  pdf.setResolution(kPdfResolution);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Landscape);
  pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  pdf.setCreator(QStringLiteral("Norvane Monitor"));
  return PaintGraphPage(canvas, pdf, options);
}

GraphPrintResult PrintGraphNoDialog(GraphCanvas& canvas, const GraphOptions& options,
                                    const std::filesystem::path& pdfPath, int address,
                                    const std::wstring& name) {
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (!printer.isNull()) {
    QPrinter device(printer, QPrinter::HighResolution);
    device.setPageOrientation(QPageLayout::Landscape);
    return {PaintGraphPage(canvas, device, options), false};
  }
  const QString path = QString::fromStdWString(pdfPath.wstring());
  const bool ok = WriteGraphPdf(canvas, path, options);
  // Only a PDF that was written is logged; the result's second member is still true on this path
  // even when writing failed.
  if (ok) ActivityLog() << L"\n" << TimeStampText() << L" " << GraphPdfLogText(address, name, pdfPath.wstring());
  return {ok, true};
}

}  // namespace Velmara
