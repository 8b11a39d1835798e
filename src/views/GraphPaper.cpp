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

bool PaintGraphPage(GraphCanvas& canvas, QPagedPaintDevice& device, const GraphOptions& options) {
  if (!canvas.HasPlot()) return false;
  const GraphStyle screen = canvas.Style();
  canvas.ApplyStyle(StyleOf(options, device.logicalDpiX(), true));
  QCPPainter painter;
  bool ok = painter.begin(&device);
  if (ok) {
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    canvas.toPainter(&painter, page.width(), page.height());
    ok = painter.end();
  }
  canvas.ApplyStyle(screen);
  return ok;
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
  if (ok) ActivityLog() << L"\n" << TimeStampText() << L" " << GraphPdfLogText(address, name, pdfPath.wstring());
  return {ok, true};
}

}  // namespace Velmara
