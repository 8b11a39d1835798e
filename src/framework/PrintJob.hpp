#pragma once
// The print loop page by page, the print and preview dialogs, and printing to a PDF file
// chosen in a dialog where no printer is installed. The page arithmetic is plain.

#include <QString>

#include <functional>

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

// A whole print job on a printer the dialogs chose; true when something was printed. For
// a drawing that opens its own painter on the printer (a chart kit's painter class).
using PrintJobPaint = std::function<bool(QPrinter& printer)>;

// The file name a PDF of the job titled `title` is proposed under: the title with the
// characters a file name cannot hold (or that shells and file managers stumble on) made
// blanks, then ".pdf"; "print.pdf" for a title left empty.
QString PdfNameFor(const QString& title);

// The print dialog then the job; without an installed printer, a save dialog for a PDF
// file, proposing PdfNameFor(title) in folder (when given). The job is named `title`.
// False when cancelled or failed.
bool PrintWithDialog(QWidget* parent, const QString& title, const PrintJobPaint& paint,
                     const QString& folder = {});
// The same with the page loop over doc.
bool PrintWithDialog(QWidget* parent, Printable& doc);
// The preview dialog, titled after the job's name.
void PrintPreview(QWidget* parent, const QString& title, const PrintJobPaint& paint);
void PrintPreview(QWidget* parent, Printable& doc);
void PrintSetup(QWidget* parent);

}  // namespace Velmara
