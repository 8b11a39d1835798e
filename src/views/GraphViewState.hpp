#pragma once
// The state of one graphic view without its widget: the period, the flags that say what
// the next draw must redo, and the view's reaction to the document's signals.

#include <ctime>
#include <vector>

#include "network/DocSignal.hpp"

namespace Velmara {


// How a graphic view is opened.
struct GraphViewInfo {
  int address_ = 0;
  long from_ = 0;  // seconds since 1970
  long to_ = 0;
  bool periodic_ = false;   // follows the present
  bool printOnly_ = false;  // exists only to be printed: never drawn, deaf to signals
};

class GraphViewState {
 public:
  // The period must not end before it starts (an assertion failure, "!from_<=to_").
  explicit GraphViewState(const GraphViewInfo& info);

  int Address() const { return address_; }
  long From() const { return from_; }
  long To() const { return to_; }
  bool Periodic() const { return periodic_; }
  bool PrintOnly() const { return printOnly_; }

  // Re-entrance guard of drawing, printing and event handling; returns the previous state.
  bool SetBusy(bool busy);
  bool Busy() const { return busy_; }

  // What one draw or print page must do first.
  struct Prepare {
    bool rebuild_ = false;  // read the history again and rebuild the plot
    bool restyle_ = false;  // apply the style again
  };
  // A requested shift moves the period to end at now, keeping its length, and asks for a
  // rebuild; a rebuild asks for a restyle; printing and a resize always restyle.
  Prepare PrepareDraw(bool printing, bool resized, std::time_t now);

  // The end of printing: the next screen draw styles for the screen again.
  void PrintingEnded();

  // What the widget does on a document signal.
  struct Reaction {
    bool plotUpdateStep_ = false;  // run the plot-update due test for the view's node
    bool redraw_ = false;
    bool clearStatus_ = false;
    bool retitle_ = false;  // window title and menu texts again
    bool close_ = false;
  };
  // Signals for another address (not 0), and every signal while busy or for a print-only
  // view, are ignored.
  Reaction OnSignal(int address, DocSignal signal);

  bool ShiftRequested() const { return shiftRequested_; }
  bool ReloadNeeded() const { return reloadNeeded_; }
  bool RestyleNeeded() const { return restyleNeeded_; }

 private:
  int address_;
  long from_;
  long to_;
  bool periodic_;
  bool printOnly_;
  bool busy_ = false;
  bool shiftRequested_ = false;
  bool reloadNeeded_ = true;
  bool restyleNeeded_ = false;
};

// The period of a plot history view at document open: the 24 hours before now, starting
// no earlier than 0.
GraphViewInfo PlotHistoryAtOpen(int address, std::time_t now);

}  // namespace Velmara
