/*
 * Makes and serves the graphic views of the open document. NewGraphic puts the requested
 * instrument and period into a shared pending slot and asks the app to open a graphic view. The
 * factory from GraphicViewFactory reads that slot to build the view, and the slot is emptied
 * afterwards on every path. Every view, including the print-only one, takes its time from one
 * replaceable clock. The Excel export runs on a worker thread from a copy of the node, while a
 * local event loop keeps the windows drawing.
 */
#include "app/GraphicCommands.hpp"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/AppText.hpp"
#include "app/DocHost.hpp"
#include "app/TheApp.hpp"
#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/Dictionary.hpp"
#include "dialogs/ExcelExportCommand.hpp"
#include "dialogs/FromToPick.hpp"
#include "framework/Beep.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/Modal.hpp"
#include "framework/StdCommands.hpp"
#include "framework/WaitCursor.hpp"
#include "network/Node.hpp"
#include "views/GphView.hpp"
#include "views/GraphCanvas.hpp"

namespace Velmara {

namespace {

// A function-local static, so every view shares one clock; it stays empty until SetGraphicClock
// fills it.
GraphicClock& Clock() {
  static GraphicClock clock;
  return clock;
}

std::time_t Now() { return Clock() ? Clock()() : NowSeconds(); }

// The record NewGraphic hands to the template's factory, as the frame-creation context
// carries it; set only while the frame is being made.
std::optional<GraphViewInfo>& Pending() {
  static std::optional<GraphViewInfo> info;
  return info;
}

void Log(const std::string& text) { ErrorLog() << TimeStampText() << " " << text << "\n"; }

// The title callback asks the host for its title on each call, not once. The time callback goes
// through Now, so a clock set later reaches existing views too.
GphView* MakeView(DocHost& host, const GraphViewInfo& info, std::function<void(const QString&)> status = {}) {
  return MakeGphView(
      host.Doc(), [&host] { return host.Title().toStdWString(); }, info, [] { return Now(); }, std::move(status));
}

}  // namespace

// Returns the previous clock so a test can put it back; an empty clock means the system clock.
GraphicClock SetGraphicClock(GraphicClock clock) {
  GraphicClock previous = std::move(Clock());
  Clock() = std::move(clock);
  return previous;
}

DocTemplate::ViewFactory GraphicViewFactory() {
  return [](FrameDocument& doc, const boost::any&) -> QWidget* {
    // Only NewGraphic's OpenView call finds the slot filled; any other creation of a graphic view
    // throws.
    if (!Pending()) throw std::logic_error("a graphic view needs its instrument and period");
    return MakeView(static_cast<DocHost&>(doc), *Pending());
  };
}

GphView* NewGraphic(TheApp& app, const GraphViewInfo& info) {
  DocHost* host = app.Document();
  if (host == nullptr) return nullptr;
  // The slot is filled before OpenView and emptied after it, also when it throws, so a stale
  // record never reaches a later view.
  Pending() = info;
  MdiChildFrame* frame = nullptr;
  try {
    frame = app.OpenView(ViewKind::Graphic);
  } catch (...) {
    Pending().reset();
    throw;
  }
  Pending().reset();
  if (frame == nullptr) {
    Log("Error in GphView::NewGraphic() creating pNF");
    return nullptr;
  }
  // qobject_cast gives null when the frame holds some other widget; that is logged and null
  // returned.
  auto* view = qobject_cast<GphView*>(frame->View());
  if (view == nullptr) {
    Log("Error in GphView::NewGraphic() creating pG");
    return nullptr;
  }
  // The frame shows the view's own title, in every language.
  frame->setWindowTitle(view->windowTitle());
  QObject::connect(view, &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
  // Window, New Window: the same instrument and period once more.
  view->On(StdCmd::kWindowNew, [&app, view] {
    const GraphViewState& s = view->State();
    app.OpenGraphicView({s.Address(), s.From(), s.To(), s.Periodic(), false});
  });
  // View, Zoom +, Zoom - and Zoom 0 do what their keys do.
  for (const auto& [id, key] : {std::pair{Cmd::kZoomIn, GraphKey::Plus}, std::pair{Cmd::kZoomOut, GraphKey::Minus},
                                std::pair{Cmd::kZoomReset, GraphKey::Zero}})
    view->On(id, [view, key = key] { view->Canvas().ZoomByKey(key); });
  return view;
}

bool PrintGraphic(TheApp& app, int address, std::time_t from, std::time_t to) {
  DocHost* host = app.Document();
  if (host == nullptr) return false;
  try {
    // Never shown: the view exists only to be printed.
    QString status;
    // The view is owned here and destroyed on return; the status callback keeps its last message
    // for the log entry.
    const std::unique_ptr<GphView> view(
        MakeView(*host, {address, static_cast<long>(from), static_cast<long>(to), false, true},
                 [&status](const QString& text) { status = text; }));
    if (view->PrintNoDialog(host->Doc().Folder())) return true;
    Log("Error in GphView::PrintGraphic(): nothing printed for instrument " + std::to_string(address) +
        (status.isEmpty() ? std::string() : ": " + status.toStdString()));
  } catch (const std::exception& e) {
    Log(std::string("Error in GphView::PrintGraphic(): ") + e.what());
  }
  return false;
}

void OpenPlotHistory(TheApp& app) {
  DocHost* host = app.Document();
  if (host == nullptr || !host->Doc().IsOpen()) return;
  // Each address from GraphsAtOpen gets its own view, built by PlotHistoryAtOpen from the current
  // clock time.
  for (int address : host->Doc().GraphsAtOpen()) app.OpenGraphicView(PlotHistoryAtOpen(address, Now()));
}

void ViewGraphicCommand(TheApp& app, DocHost& doc) {
  const std::optional<int> address = PickInstrument(&app.Frame(), doc.Instruments(), 0);
  // No pick or address 0 ends the command, and so does a cancelled period.
  if (!address || *address == 0) return;
  long from = 0;
  long to = 0;
  bool periodic = false;
  if (!PickPeriod(from, to, &periodic, &app.Frame())) return;
  NewGraphic(app, {*address, from, to, periodic, false});
}

namespace {

// The export on a thread of its own, from a copy of the node, while the windows go on
// drawing: user input waits for the end, so nothing can close the document or start
// another export meanwhile.
ExcelExportResult ExportAway(const VlxDoc& doc, int address, long from, long to, const std::wstring& path) {
  const Node* found = doc.FindNode(address);
  // The worker reads this copy, or null when the address has no node, and never the document's own
  // node.
  auto node = found != nullptr ? std::make_shared<const Node>(*found) : nullptr;
  const std::wstring dateFormat = doc.Graph().dteFmt_.v_.s_;
  const std::filesystem::path folder = doc.Folder();
  struct Outcome {
    std::atomic<bool> done_{false};
    ExcelExportResult result_;
  };
  // Shared so that the worker's lambda keeps it alive. done_ is atomic because the worker writes
  // it while this thread reads it.
  auto outcome = std::make_shared<Outcome>();
  std::thread worker([=] {
    outcome->result_ = ExcelExport(address, [&node] { return node.get(); }, dateFormat, folder, from, to, path);
    outcome->done_ = true;
  });
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (outcome->done_) loop.quit();
  });
  // Every 5 ms the timer checks done_ and quits the loop; a worker that already finished skips the
  // loop entirely.
  check.start(5);
  if (!outcome->done_) loop.exec(QEventLoop::ExcludeUserInputEvents);
  // join waits out the gap between done_ being set and the thread's end, so result_ is complete
  // when it is returned.
  worker.join();
  return outcome->result_;
}

}  // namespace

void ExportExcelCommand(TheApp& app, DocHost& doc) {
  QWidget* parent = &app.Frame();
  ExcelExportCommandUi ui;
  ui.pickInstrument_ = [&] { return PickInstrument(parent, doc.Instruments(), 0).value_or(0); };
  ui.pickPeriod_ = [&]() -> std::optional<PickedPeriod> {
    long from = 0;
    long to = 0;
    if (!PickPeriod(from, to, nullptr, parent)) return std::nullopt;
    // The null flag means the period dialog gets no periodic box, and the period is passed on as
    // not periodic.
    return PickedPeriod{from, to, false};
  };
  ui.pickFile_ = [&](const std::wstring& proposed) {
    FileRequest request;
    request.mode_ = FileRequest::Mode::Save;
    request.title_ = AppText("CTW_ID_FILE_SAVE_AS", "Save As").remove(QLatin1Char('&')).section('\t', 0, 0);
    request.filters_ = QString::fromWCharArray(kExcelFilter);
    // The proposed file name is placed in the document's folder.
    request.proposed_ = QString::fromStdWString((doc.Doc().Folder() / proposed).wstring());
    request.suffix_ = QString::fromWCharArray(kExcelExtension);
    return ChooseFile(parent, request).toStdWString();
  };
  ui.export_ = [&](int address, long from, long to, const std::wstring& path) {
    const WaitCursor wait;
    return ExportAway(doc.Doc(), address, from, to, path);
  };
  ui.tell_ = [&](const ExcelExportMessage& message) {
    switch (message.kind_) {
      case ExcelExportMessage::Kind::Beep:
        Beep(BeepKind::Information);
        app.Frame().SetMessage(QString::fromStdWString(message.text_));
        break;
      case ExcelExportMessage::Kind::Information:
        ShowMessage(parent, QString::fromStdWString(message.text_), MessageIcon::Information);
        break;
      case ExcelExportMessage::Kind::Error:
        ShowMessage(parent, QString::fromStdWString(message.text_), MessageIcon::Stop);
        break;
    }
  };
  // The file-name callback gives an empty name when the address has no node.
  RunExcelExportCommand(ui, [&doc](int address) {
    const Node* node = doc.Doc().FindNode(address);
    return node == nullptr ? std::wstring() : ExcelExportFileName(*node, address, NowSeconds());
  });
}

}  // namespace Velmara
