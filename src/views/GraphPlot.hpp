#pragma once
// What a graphic view plots after reading the history: the title, the shared sample times
// and one strip per plotted parameter, or nothing and why.

#include <ctime>
#include <string>
#include <vector>

#include "history/HistoryData.hpp"
#include "views/GraphZoom.hpp"

namespace Velmara {

// A graph needs at least this many samples; with fewer the view stays empty.
inline constexpr std::size_t kGraphMinSamples = 3;

struct GraphStrip {
  std::wstring name_;   // "My Child " + index
  std::wstring label_;  // the parameter's plot label
  std::vector<double> values_;
};

struct GraphPlot {
  long from_ = 0;      // the period start: times_ are seconds after it
  std::wstring title_;
  std::vector<long> times_;
  std::vector<GraphStrip> strips_;
};

// The plot, or no plot and the text saying why, for the window and its status line
// (empty when there is no plotted parameter).
struct GraphBuild {
  bool empty_ = true;
  GraphPlot plot_;
  std::wstring status_;
};

// The plot of a history read for the period starting at from: empty without a plotted
// parameter, with fewer than kGraphMinSamples samples (the status is then noReadings), or
// when the master log could not be read (the status names the reason). The history is
// moved into the plot.
GraphBuild BuildGraph(HistoryData history, long from, std::wstring title, std::wstring noReadings);

// "No readings between <from> and <to>", the dates local and formatted as the title has
// them. Throws what the date text throws for a bad pattern.
std::wstring GraphNoReadingsText(std::time_t from, std::time_t to, const std::wstring& datePattern);

// The windows of every strip for samples i0 to i1 (see StripWindow): one time window for
// all strips.
std::vector<GraphWindow> ZoomToSamples(const GraphPlot& plot, std::size_t i0, std::size_t i1);
// Every sample in every strip.
std::vector<GraphWindow> ResetZoom(const GraphPlot& plot);

// name " " fromWord " " from " " toWord " " to, dates local, formatted with the pattern
// after line breaks became blanks; throws what the date text throws for a bad pattern.
std::wstring GraphTitle(const std::wstring& name, const std::wstring& fromWord,
                        const std::wstring& toWord, std::time_t from, std::time_t to,
                        const std::wstring& datePattern);

// The window title: the document's title, the graphic view's title word, the node's name.
std::wstring GraphWindowTitle(const std::wstring& docTitle, const std::wstring& graphicWord,
                              const std::wstring& name);

// Where the pointer is: pixel position, the strip under it and its time (seconds after
// the period start, as the strip's time axis reads the pixel).
struct GraphPointer {
  int x_ = 0;
  int y_ = 0;
  std::size_t strip_ = 0;
  double time_ = 0;
};

// The status-line text for the pointer: "(x,y)", then "(offset s,nr.index,value)" of the
// sample nearest the pointer's time in its strip, then "(" the local date-time of from +
// the pointer's whole seconds, "," label "=" value of every strip at that sample, ")".
// Empty for a strip index outside the plot or a plot without samples. Throws what the
// date text throws for a bad pattern.
std::wstring GraphPointerText(const GraphPlot& plot, const GraphPointer& pointer,
                              const std::wstring& datePattern);

}  // namespace Velmara
