#pragma once
// How the status, options and serial views answer the document's change signal: the
// message for the frame's status line and what each view redraws.

#include <string>

#include "catalogue/StaticDictInd.hpp"
#include "network/DocSignal.hpp"
#include "views/ViewKind.hpp"

namespace Velmara {

class VlxDoc;

// The window title of every kind but the graphic view (which titles itself from its
// period): the view's name in the current language followed directly by the document's
// title; for a program form the document's title, the program word and the instrument.
std::wstring ViewTitle(ViewKind view, const std::wstring& documentTitle, const std::wstring& instrument = {});
// Where a view proposes the PDF of a print without a printer: the folder of the document's
// path, beside its master logs; empty for a document never saved.
std::wstring PrintFolderOf(const std::wstring& documentPath);
// The two state panes of every child frame: "RX" while periodic reception is on, "LOG2"
// for a logged-in supervisor, else "LOG" for a logged-in user; empty when closed or off.
struct FramePanes {
  std::wstring rx_;
  std::wstring log_;
  bool operator==(const FramePanes&) const = default;
};
FramePanes FramePanesOf(bool open, bool rxEnabled, bool userLoggedIn, bool supervisorLoggedIn);
// The same for a document (none: empty panes).
FramePanes FramePanesOf(const VlxDoc* doc);

// The title of the printed pages of the status, options and serial views.
const StaticDictInd& PrintTitleToken(ViewKind view);

// The token of the signal's message in that view; nullptr when the view has none.
const StaticDictInd* SignalToken(ViewKind view, DocSignal signal);

// The status-line message: for an address other than 0 the address, then (unless the
// instrument was removed) " - " and its name, then ": "; then the signal's text in the
// current language. Without a token the text is empty, or "???" in the serial view.
// An address outside 0..255 is the assertion "Address out of range".
std::wstring SignalMessage(ViewKind view, int address, const std::wstring& name, DocSignal signal);

// Row: the row of the signal's address (status view). Band: the rows of the serial text
// that the growth touched (SerOnGrowth).
enum class Repaint { None, Row, Band, Whole };

struct ViewReaction {
  bool message_ = false;    // show the message in the frame's status line
  bool retitle_ = false;    // set the window title and refresh the frame's menu texts
  bool remeasure_ = false;  // measure the layout again with the view's font
  Repaint repaint_ = Repaint::None;
  bool serialGrowth_ = false;   // serial view: move the cursor over the new lines
  bool serialRestart_ = false;  // serial view: start again after the cursor
  bool operator==(const ViewReaction&) const = default;
};

ViewReaction ReactionTo(ViewKind view, DocSignal signal);

// What to repaint for the signal's address: a row signal for address 0 (the whole
// document) repaints the whole view.
Repaint RepaintFor(const ViewReaction& reaction, int address);

}  // namespace Velmara
