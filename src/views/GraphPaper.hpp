#pragma once
// The plot of a GraphCanvas on paper: a page of a printer or a PDF file, styled for the
// device and then styled back for the screen.

#include <QtCore/QString>
#include <filesystem>
#include <string>

#include "document/GraphOptions.hpp"

#include "views/GraphPrint.hpp"

class QPagedPaintDevice;
class QPaintDevice;

namespace Velmara {

class GraphCanvas;

// Draws the canvas's plot over `area` from the device's origin, laid out in the device's
// own pixels and styled for printing at the area's resolution, then restores the screen
// style. False without a plot, for an empty area or when painting fails.
bool PaintGraph(GraphCanvas& canvas, QPaintDevice& device, const GraphPageArea& area, const GraphOptions& options);

// PaintGraph over the printable area of the device's page (its painter starts there).
bool PaintGraphPage(GraphCanvas& canvas, QPagedPaintDevice& device, const GraphOptions& options);

// An A4 landscape PDF with the plot on one page.
bool WriteGraphPdf(GraphCanvas& canvas, const QString& path, const GraphOptions& options);

// The plot on the default printer without a dialog. Without a printer (a plant PC, a
// service without CUPS) the PDF goes to pdfPath instead and the activity log says so.
struct GraphPrintResult {
  bool ok_ = false;
  bool toPdf_ = false;
};
GraphPrintResult PrintGraphNoDialog(GraphCanvas& canvas, const GraphOptions& options,
                                    const std::filesystem::path& pdfPath, int address,
                                    const std::wstring& name);

}  // namespace Velmara
