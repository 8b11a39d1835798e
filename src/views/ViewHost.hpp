#pragma once
// What a view asks of the program that shows it: other views of the same document. A view
// never looks for the main window itself; the frame of the view it opened comes back.

#include "views/GraphViewState.hpp"

class QWidget;

namespace Velmara {

class MdiChildFrame;

class ViewHost {
 public:
  // The program form of the instrument at `address`; null when the document has no such
  // instrument or no document is open.
  virtual MdiChildFrame* OpenProgramForm(int address) = 0;
  // A graphic view of one instrument over a period; null when it could not be made.
  virtual MdiChildFrame* OpenGraphicView(const GraphViewInfo& info) = 0;

 protected:
  ~ViewHost() = default;
};

// The host of the document the view shows; null while the view has no frame or the
// document has no host (a view made alone, as in the tests).
ViewHost* HostOf(const QWidget* view);

}  // namespace Velmara
