#pragma once
// The graphic view of one instrument's history: reads the history, rebuilds and restyles
// its plot when its state says so, follows the present when periodic, and reacts to the
// document's signals. What it needs from the document comes through GphViewHooks, so the
// view can live in any frame.

#include <QtWidgets/QWidget>
#include <ctime>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#ifndef Q_MOC_RUN
#include <boost/signals2/connection.hpp>
#endif

#include "catalogue/StaticDictInd.hpp"
#include "network/DocSignal.hpp"
#include "document/GraphOptions.hpp"
#include "history/HistoryData.hpp"
#include "framework/CommandMap.hpp"
#include "framework/JobReceiver.hpp"
#include "views/GraphViewState.hpp"

class QPagedPaintDevice;

namespace Velmara {

class GraphCanvas;
class VlxDoc;

// Every hook is required but startRead_, plotUpdateStep_ and status_.
struct GphViewHooks {
  // The plotted parameters' history of the address over [from, to].
  std::function<HistoryData(int address, long from, long to)> readHistory_;
  // The same read away from the GUI thread: done gets the history on any thread, or never
  // when the read was superseded. Without it the view reads through readHistory_.
  std::function<void(int address, long from, long to, std::function<void(HistoryData)> done)> startRead_;
  std::function<std::wstring(int address)> nodeName_;
  std::function<GraphOptions()> graphOptions_;
  std::function<std::wstring()> docTitle_;
  // Where a PDF of the view is proposed when there is no printer; empty: the dialog's.
  std::function<std::wstring()> printFolder_;
  std::function<std::wstring(const StaticDictInd&)> translate_;
  std::function<std::time_t()> clock_;
  // The plot-update due test of the view's node; when due it signals the document.
  std::function<void(int address)> plotUpdateStep_;
  // The child frame's status line.
  std::function<void(const QString&)> status_;
};

// Answers the print and print preview commands of its frame.
class GphView : public QWidget, public CommandMap {
  Q_OBJECT

 public:
  // A period ending before it starts is an assertion failure ("!from_<=to_").
  GphView(const GraphViewInfo& info, GphViewHooks hooks, QWidget* parent = nullptr);
  ~GphView() override;

  const GraphViewState& State() const { return state_; }
  GraphCanvas& Canvas() { return *canvas_; }

  // Prepares (shift, rebuild, restyle as due) and replots; nothing while busy or for a
  // print-only view. A failure is logged and closes the view.
  void Refresh();
  // The reaction to a document signal. Closing closes the view's frame when it has one.
  void OnSignal(int address, DocSignal signal);
  // The view's connection to its document's signal, released with the view.
  void KeepConnection(boost::signals2::connection connection) { connection_ = connection; }

  // The plot over the printable area of a page (a printer, its preview or a PDF), styled
  // for printing and then for the screen again. One page: the plot fits it whole.
  bool PrintTo(QPagedPaintDevice& device);
  // The print job's name, and the print preview's.
  QString PrintTitle() const { return windowTitle(); }
  // Without a dialog on the default printer, or the PDF in folder when there is none.
  // False without a plot or when printing fails.
  bool PrintNoDialog(const std::filesystem::path& folder);

 private:
  // Reads and rebuilds at once.
  void Rebuild();
  // Starts a read away from the GUI thread; Show() takes its result.
  void StartRead();
  void Show(std::uint64_t generation, long from, long to, HistoryData history);
  // The plot of the history read for [from, to].
  void BuildFrom(HistoryData history, long from, long to);
  // Runs prepare and replots when it says so; either way the busy spell ends. A failure is
  // logged and closes the view.
  void DrawOrClose(const std::function<bool()>& prepare);
  void Retitle();
  void AskRefresh();
  void CloseFrame();
  // Shift and rebuild as due for printing; false when busy.
  bool EnterPrinting();

  GraphViewState state_;
  GphViewHooks hooks_;
  GraphCanvas* canvas_;
  bool refreshAsked_ = false;
  // The reads started; a result of an older one is dropped.
  std::uint64_t generation_ = 0;
  // Hands the read results to the GUI thread; goes with the view, and with it any result
  // still on its way.
  JobReceiver* receiver_;

  boost::signals2::scoped_connection connection_;
};

// A view of the document's instrument that follows the document's signal: the node's
// history and name, the document's graph options and plot update, docTitle for the window
// title. The status line is the frame's unless status is given; clock null: the system's.
GphView* MakeGphView(VlxDoc& doc, std::function<std::wstring()> docTitle, const GraphViewInfo& info,
                     std::function<std::time_t()> clock, std::function<void(const QString&)> status = {});

}  // namespace Velmara
