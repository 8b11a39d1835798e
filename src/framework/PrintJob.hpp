#pragma once
// The print loop page by page, the print and preview dialogs, and printing to a PDF file
// chosen in a dialog where no printer is installed. The page arithmetic is plain.

#include <QString>

class QImage;
class QPrinter;
class QWidget;

namespace Velmara {

class Printable;
struct PageInfo;

// Pages for a drawing of `contentUnits` on pages of `pageUnits`; at least one.
int PagesFor(double contentUnits, double pageUnits);
// The pages to print of `count`, from the dialog's range (0, 0: all); first > last: none.
struct PageSpan {
  int first_;
  int last_;
};
PageSpan PagesToPrint(int from, int to, int count);
// The drawing's y of the top of page `page` (y up, page 1 at 0).
double PageTopUnits(int page, double pageUnits);

// Prints the printer's page range; the number of pages printed (0 when the printer fails).
int PrintPages(Printable& doc, QPrinter& printer);
// Draws one page on an image, at the image's resolution; false for a page out of range.
bool RenderPage(Printable& doc, QImage& image, int page);

// The printer the print setup command configures and the print commands use.
QPrinter& SharedPrinter();
bool PrintersInstalled();
// The print dialog then the loop; without an installed printer, a save dialog for a PDF
// file. False when cancelled or failed.
bool PrintWithDialog(QWidget* parent, Printable& doc);
void PrintPreview(QWidget* parent, Printable& doc);
void PrintSetup(QWidget* parent);

}  // namespace Velmara
