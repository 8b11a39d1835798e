#pragma once
// The history of an instrument in the windows: the graphic view as a child of the
// document (NewGraphic), a plot printed without a dialog (PrintGraphic), the plot history
// of the last day at document open, and the View Graphic and Export to Excel commands.

#include <ctime>
#include <functional>
#include <string>

#include "export/ExcelExport.hpp"
#include "framework/DocTemplate.hpp"
#include "views/GraphViewState.hpp"

namespace Velmara {

class DocHost;
class GphView;
class TheApp;

// The clock of the graphic views (a test moves it); the system clock by default.
using GraphicClock = std::function<std::time_t()>;
GraphicClock SetGraphicClock(GraphicClock clock);

// The view factory of the graphic template. It takes the record that NewGraphic hands
// over; without one it throws std::logic_error (a graphic view answers Window, New Window
// itself, with its own record).
DocTemplate::ViewFactory GraphicViewFactory();

// A graphic child window of the open document, visible; null (and an error-log entry)
// when it could not be made.
GphView* NewGraphic(TheApp& app, const GraphViewInfo& info);

// Prints the plot of the address over [from, to] on the default printer without a dialog;
// without a printer the PDF goes to the document's folder and the activity log says so.
// Nothing is shown. False (and an error-log entry saying why) when nothing was printed.
bool PrintGraphic(TheApp& app, int address, std::time_t from, std::time_t to);

// With periodic reception on: a periodic view of the last 24 hours for every active
// instrument whose plot update is on.
void OpenPlotHistory(TheApp& app);

// View Graphic: instrument, period (with the periodic box), then the view.
void ViewGraphicCommand(TheApp& app, DocHost& doc);

// Export to Excel: instrument, period, file, the export under the wait cursor, then the
// beep or a message box saying what was cut or why nothing was written.
void ExportExcelCommand(TheApp& app, DocHost& doc);

}  // namespace Velmara
