#pragma once
// What the status, options and serial widgets share: the document's fonts in the views'
// units, the measure of a font, and the child frame they live in (status line, title).

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <string>
#include <utility>

#include "views/SignalRules.hpp"
#include "views/TableLayout.hpp"
#include "views/ViewBasics.hpp"

class QObject;
class QPainter;
class QWidget;

namespace Velmara {

class MdiChildFrame;
class VlxDoc;
struct PageFrame;
struct ViewFont;

QString Q(const std::wstring& text);
QColor ToQColor(Rgb colour);
// The font of a stored font record, sized in 0.1 mm.
QFont ViewQFont(const ViewFont& font);
TextMeasure MeasureFont(const QFont& font);

// Rows k (0 = the header) of a table that reach into the band from top to bottom (y up).
std::pair<int, int> TableRowsInClip(double top, double bottom, int pitch, int rowCount);

// A printed page's title, rules and page number, in the painter's units.
void DrawPageFrame(QPainter& painter, const PageFrame& frame, const QFont& font);

// Runs the call now on the object's thread, else queues it there (dropped when the object
// goes first): the document's signal may come from a worker.
void OnObjectThread(QObject* object, std::function<void()> call);

// The child frame holding the view; null while it has none.
MdiChildFrame* FrameOf(const QWidget* view);
// The frame's three panes: the message, "RX" while periodic reception is on, "LOG2" for a
// logged-in supervisor, else "LOG" for a logged-in user.
void ShowFrameStatus(const QWidget* view, const VlxDoc& doc, const std::wstring& message);
// A print job's name: the title of the window printed from, else the kind's title alone.
QString FramePrintTitle(const QWidget* view, ViewKind kind);
// The frame's title (ViewTitle); `instrument` names a program form's instrument.
void SetFrameTitle(const QWidget* view, ViewKind kind, const std::wstring& instrument = {});

}  // namespace Velmara
