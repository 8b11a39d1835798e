/*
 * Turns a history read into a plot and derives the texts the graphic view shows from it.
 * BuildGraph moves the history's times and series into a GraphPlot whose strips all share one time
 * vector. ZoomToSamples and ResetZoom turn sample ranges of that plot into per-strip windows
 * through StripWindow. GraphPointerText reads the plot back for the status line through
 * NearestSample.
 */
#include "views/GraphPlot.hpp"

#include <sstream>
#include <utility>

#include "base/Utf8.hpp"
#include "history/HistoryTime.hpp"

namespace Velmara {

// Every strip gets the same i0 and i1, so all windows span the same times and differ only in their
// value ranges.
std::vector<GraphWindow> ZoomToSamples(const GraphPlot& plot, std::size_t i0, std::size_t i1) {
  std::vector<GraphWindow> windows;
  windows.reserve(plot.strips_.size());
  for (const GraphStrip& strip : plot.strips_) windows.push_back(StripWindow(plot.times_, strip.values_, i0, i1));
  return windows;
}

std::vector<GraphWindow> ResetZoom(const GraphPlot& plot) {
  // BuildGraph only produces plots with at least kGraphMinSamples times; the empty branch keeps
  // size() - 1 from wrapping to the largest size_t.
  return ZoomToSamples(plot, 0, plot.times_.empty() ? 0 : plot.times_.size() - 1);
}

GraphBuild BuildGraph(HistoryData history, long from, std::wstring title, std::wstring noReadings) {
  GraphBuild out;
  // A read error wins over every other outcome; an empty labels list then means nothing is plotted
  // and leaves the status empty.
  if (!history.error_.empty()) {
    out.status_ = FromUtf8(history.error_);
    return out;
  }
  if (history.labels_.empty()) return out;
  if (history.times_.size() < kGraphMinSamples) {
    out.status_ = std::move(noReadings);
    return out;
  }
  out.empty_ = false;
  out.plot_.from_ = from;
  out.plot_.title_ = std::move(title);
  out.plot_.times_ = std::move(history.times_);
  out.plot_.strips_.reserve(history.labels_.size());
  for (std::size_t i = 0; i < history.labels_.size(); ++i) {
    GraphStrip strip;
    strip.name_ = L"My Child " + std::to_wstring(i);
    strip.label_ = std::move(history.labels_[i]);
    // A label without a series gets an empty one, which the resize below fills with 0.0 for every
    // time; a longer series is cut to the times' length.
    if (i < history.values_.size()) strip.values_ = std::move(history.values_[i]);
    // A series shorter than the times would break every lookup: the reader never makes one.
    strip.values_.resize(out.plot_.times_.size());
    out.plot_.strips_.push_back(std::move(strip));
  }
  return out;
}

std::wstring GraphTitle(const std::wstring& name, const std::wstring& fromWord,
                        const std::wstring& toWord, std::time_t from, std::time_t to,
                        const std::wstring& datePattern) {
  return HistoryPeriodText(name, fromWord, toWord, from, to, datePattern);
}

std::wstring GraphNoReadingsText(std::time_t from, std::time_t to, const std::wstring& datePattern) {
  return L"No readings between " + HistoryDateText(from, datePattern) + L" and " + HistoryDateText(to, datePattern);
}

std::wstring GraphWindowTitle(const std::wstring& docTitle, const std::wstring& graphicWord,
                              const std::wstring& name) {
  return docTitle + graphicWord + name;
}

std::wstring GraphPointerText(const GraphPlot& plot, const GraphPointer& pointer,
                              const std::wstring& datePattern) {
  if (pointer.strip_ >= plot.strips_.size() || plot.times_.empty()) return {};
  // One sample index serves every strip, since the strips share the times; the pointer's strip
  // only picks the value shown in the second group.
  const std::size_t i = NearestSample(plot.times_, pointer.time_);
  std::wostringstream text;
  text << L'(' << pointer.x_ << L',' << pointer.y_ << L')';
  text << L'(' << SampleTime(plot.times_, i) << L"s,nr." << i << L','
       << SampleValue(plot.strips_[pointer.strip_].values_, i) << L')';
  // The cast drops the pointer's fractional seconds, so a time of 59.9 names the 59th second after
  // from_.
  text << L'(' << HistoryDateText(plot.from_ + static_cast<long>(pointer.time_), datePattern);
  for (const GraphStrip& strip : plot.strips_) text << L',' << strip.label_ << L'=' << SampleValue(strip.values_, i);
  text << L')';
  return text.str();
}

}  // namespace Velmara
