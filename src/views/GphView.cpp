#include "views/GphView.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QVBoxLayout>
#include <deque>
#include <memory>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/DictTokens.hpp"
#include "document/VlxDoc.hpp"
#include "history/HistoryReader.hpp"
#include "history/HistoryWorker.hpp"
#include "history/MasterLog.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/PrintJob.hpp"
#include "framework/StdCommands.hpp"
#include "framework/WaitCursor.hpp"
#include "views/GraphCanvas.hpp"
#include "views/GraphPaper.hpp"
#include "views/GraphPrint.hpp"
#include "views/ViewFrame.hpp"

namespace Velmara {

namespace {

// Gives the views' finished reads to their plots a few at a time, with the event loop
// running between: a plot update of every view at once, built and drawn in one go,
// stalls the windows for most of a second.
class DrawPacer {
 public:
  static DrawPacer& Instance() {
    static DrawPacer pacer;
    return pacer;
  }

  // job runs on the GUI thread, unless owner is gone by then.
  void Add(QPointer<QObject> owner, std::function<void()> job) {
    jobs_.push_back({std::move(owner), std::move(job)});
    Arm();
  }

 private:
  // The longest run of jobs between two turns of the event loop.
  static constexpr qint64 kSliceMs = 2;

  struct Job {
    QPointer<QObject> owner_;
    std::function<void()> run_;
  };

  void Arm() {
    if (armed_ || jobs_.empty()) return;
    armed_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
      armed_ = false;
      QElapsedTimer clock;
      clock.start();
      do {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        if (job.owner_) job.run_();
      } while (!jobs_.empty() && clock.elapsed() < kSliceMs);
      Arm();
    });
  }

  std::deque<Job> jobs_;
  bool armed_ = false;
};

}  // namespace

GphView::GphView(const GraphViewInfo& info, GphViewHooks hooks, QWidget* parent)
    : QWidget(parent),
      state_(info),
      hooks_(std::move(hooks)),
      canvas_(new GraphCanvas(this)),
      receiver_(new JobReceiver(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(canvas_);
  canvas_->SetBusyGuard([this](bool busy) {
    // Without a plot nothing is busy: the events find nothing to do.
    return canvas_->HasPlot() ? state_.SetBusy(busy) : false;
  });
  connect(canvas_, &GraphCanvas::PointerTextChanged, this, [this](const QString& text) {
    if (hooks_.status_) hooks_.status_(text);
  });
  // The plot draws through the chart kit's own painter, which opens on the printer itself.
  const PrintJobPaint print = [this](QPrinter& printer) { return PrintTo(printer); };
  On(StdCmd::kFilePrint, [this, print] {
    PrintWithDialog(this, PrintTitle(), print, hooks_.printFolder_ ? Q(hooks_.printFolder_()) : QString());
  });
  On(StdCmd::kFilePrintPreview, [this, print] { PrintPreview(this, PrintTitle(), print); });
  // Without a plot there is nothing to print: the commands grey instead of asking for a file
  // and then writing none.
  for (int id : {StdCmd::kFilePrint, StdCmd::kFilePrintPreview})
    OnUpdate(id, [this](CommandState& state) { state.enabled_ = canvas_->HasPlot(); });
  Retitle();
  if (hooks_.status_) hooks_.status_(QString());
  if (!state_.PrintOnly()) AskRefresh();
}

GphView::~GphView() = default;

void GphView::Retitle() {
  setWindowTitle(QString::fromStdWString(GraphWindowTitle(
      hooks_.docTitle_(), hooks_.translate_(CTW_Graphic_Title), hooks_.nodeName_(state_.Address()))));
}

void GphView::AskRefresh() {
  if (refreshAsked_) return;
  refreshAsked_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshAsked_ = false;
    Refresh();
  });
}

void GphView::Rebuild() {
  ++generation_;  // a read still on its way is older than this one
  const long from = state_.From();
  const long to = state_.To();
  const WaitCursor wait;
  BuildFrom(hooks_.readHistory_(state_.Address(), from, to), from, to);
}

void GphView::StartRead() {
  const std::uint64_t generation = ++generation_;
  const long from = state_.From();
  const long to = state_.To();
  // The receiver's poster drops the result once the view is gone; the generation drops it
  // when a later read was started meanwhile.
  hooks_.startRead_(state_.Address(), from, to,
                    [poster = receiver_->Poster(), view = QPointer<GphView>(this), generation, from,
                     to](HistoryData history) {
                      poster.Post([view, generation, from, to, h = std::move(history)]() mutable {
                        DrawPacer::Instance().Add(QPointer<QObject>(view.data()), [view, generation, from, to, h = std::move(h)]() mutable {
                          if (view) view->Show(generation, from, to, std::move(h));
                        });
                      });
                    });
}

void GphView::Show(std::uint64_t generation, long from, long to, HistoryData history) {
  if (generation != generation_) return;
  if (state_.SetBusy(true)) {
    // A print is under way: the history waits for its end.
    QTimer::singleShot(10, this, [this, generation, from, to, h = std::move(history)]() mutable {
      Show(generation, from, to, std::move(h));
    });
    return;
  }
  DrawOrClose([&] {
    BuildFrom(std::move(history), from, to);
    canvas_->ApplyStyle(StyleOf(hooks_.graphOptions_(), logicalDpiX(), false));
    return true;
  });
}

void GphView::BuildFrom(HistoryData history, long from, long to) {
  const GraphOptions options = hooks_.graphOptions_();
  std::wstring title;
  std::wstring noReadings;
  try {
    title = GraphTitle(hooks_.nodeName_(state_.Address()), hooks_.translate_(CTW_Gr_from),
                       hooks_.translate_(CTW_Gr_to), from, to, options.dteFmt_.v_.s_);
    noReadings = GraphNoReadingsText(from, to, options.dteFmt_.v_.s_);
  } catch (const std::exception& e) {
    history.error_ = e.what();  // a date pattern that cannot be shown: say so, draw nothing
  }
  GraphBuild build = BuildGraph(std::move(history), from, std::move(title), std::move(noReadings));
  if (!build.status_.empty() && hooks_.status_) hooks_.status_(QString::fromStdWString(build.status_));
  if (build.empty_) {
    // An empty window says why, as the status line does: it may be all the user looks at.
    canvas_->ShowMessage(QString::fromStdWString(build.status_));
    return;
  }
  const GraphLayout layout = LayoutOf(build.plot_, hooks_.translate_(CTW_Gr_Time));
  canvas_->ShowPlot(std::move(build.plot_), layout);
}

void GphView::Refresh() {
  if (state_.PrintOnly() || state_.SetBusy(true)) return;
  DrawOrClose([&] {
    const GraphViewState::Prepare p = state_.PrepareDraw(false, false, hooks_.clock_());
    if (p.rebuild_ && hooks_.startRead_) {
      // The plot, its style and its drawing follow when the history is there.
      StartRead();
      return false;
    }
    if (p.rebuild_) Rebuild();
    if (p.restyle_) {
      const WaitCursor wait;
      canvas_->ApplyStyle(StyleOf(hooks_.graphOptions_(), logicalDpiX(), false));
    }
    return true;
  });
}

void GphView::DrawOrClose(const std::function<bool()>& prepare) {
  bool failed = false;
  try {
    // A canvas not laid out yet draws when it gets its size.
    if (prepare() && !canvas_->size().isEmpty()) canvas_->replot(QCustomPlot::rpQueuedRefresh);
  } catch (const std::exception& e) {
    ErrorLog() << TimeStampText() << " Error in CPGLView::OnDraw(CDC* pDC) " << e.what() << "\n";
    failed = true;
  }
  state_.SetBusy(false);
  // A view that cannot draw goes away rather than show a wrong plot.
  if (failed) CloseFrame();
}

void GphView::CloseFrame() {
  // In a frame the frame goes, without asking.
  if (MdiChildFrame* frame = FrameOf(this); frame != nullptr)
    frame->CloseNow();
  else
    close();
}

void GphView::OnSignal(int address, DocSignal signal) {
  const GraphViewState::Reaction r = state_.OnSignal(address, signal);
  if (r.plotUpdateStep_ && hooks_.plotUpdateStep_) hooks_.plotUpdateStep_(state_.Address());
  if (r.retitle_) Retitle();
  if (r.clearStatus_ && hooks_.status_) hooks_.status_(QString());
  if (r.close_) {
    CloseFrame();  // its instrument is gone
    return;
  }
  if (r.redraw_) AskRefresh();
}

bool GphView::EnterPrinting() {
  if (state_.SetBusy(true)) return false;  // a print inside a draw is dropped
  const GraphViewState::Prepare p = state_.PrepareDraw(true, false, hooks_.clock_());
  if (p.rebuild_) Rebuild();
  return true;
}

bool GphView::PrintTo(QPagedPaintDevice& device) {
  if (!EnterPrinting()) return false;
  const bool ok = PaintGraphPage(*canvas_, device, hooks_.graphOptions_());
  state_.PrintingEnded();
  if (!state_.PrintOnly()) AskRefresh();
  return ok;
}

bool GphView::PrintNoDialog(const std::filesystem::path& folder) {
  bool ok = false;
  try {
    if (!EnterPrinting()) return false;
    if (canvas_->HasPlot()) {
      const std::wstring name = hooks_.nodeName_(state_.Address());
      const std::filesystem::path pdf =
          folder / GraphPdfFileName(state_.Address(), name, state_.From(), state_.To());
      ok = PrintGraphNoDialog(*canvas_, hooks_.graphOptions_(), pdf, state_.Address(), name).ok_;
    }
  } catch (const std::exception&) {
    ok = false;  // the caller reports the failed print
  }
  state_.PrintingEnded();
  return ok;
}

GphView* MakeGphView(VlxDoc& doc, std::function<std::wstring()> docTitle, const GraphViewInfo& info,
                     std::function<std::time_t()> clock, std::function<void(const QString&)> status) {
  // The status hook needs the view, which needs the hooks.
  auto self = std::make_shared<QPointer<GphView>>();
  GphViewHooks h;
  // Both reads go through the view's follower: after the first, a read (a print's too)
  // reads only what the log gained since the last.
  auto follower = std::make_shared<HistoryFollower>();
  const auto request = [&doc, follower](int address, long from, long to) -> std::optional<HistoryWorker::Request> {
    const Node* node = doc.FindNode(address);
    if (node == nullptr) return std::nullopt;
    return HistoryWorker::Request{follower, node->Params(), PlotSeriesOf(*node),
                                  doc.Folder() / MasterLogFileName(address), from, to, false};
  };
  const auto missing = [](int address) {
    HistoryData none;
    none.error_ = "no instrument at address " + std::to_string(address);
    return none;
  };
  h.readHistory_ = [request, missing](int address, long from, long to) {
    const std::optional<HistoryWorker::Request> r = request(address, from, to);
    if (!r) return missing(address);
    return r->follower_->Read(r->params_, r->series_, r->file_, from, to, false);
  };
  h.startRead_ = [request, missing, worker = HistoryWorker::Shared()](int address, long from, long to,
                                                                      std::function<void(HistoryData)> done) {
    std::optional<HistoryWorker::Request> r = request(address, from, to);
    if (!r) {
      done(missing(address));
      return;
    }
    worker->Post(std::move(*r), std::move(done));
  };
  h.nodeName_ = [&doc](int address) {
    const auto options = doc.NodeOptions(address);
    return options ? options->nm_ : std::wstring();
  };
  h.graphOptions_ = [&doc] { return doc.Graph(); };
  h.docTitle_ = std::move(docTitle);
  h.printFolder_ = [&doc] { return PrintFolderOf(doc.PathName()); };
  h.translate_ = [](const StaticDictInd& token) { return Translate(token); };
  h.clock_ = clock ? std::move(clock) : std::function<std::time_t()>(NowSeconds);
  h.plotUpdateStep_ = [&doc](int address) { doc.PlotUpdateDue(address); };
  if (status) {
    h.status_ = std::move(status);
  } else {
    h.status_ = [&doc, self](const QString& text) {
      if (*self) ShowFrameStatus(*self, doc, text.toStdWString());
    };
  }
  auto* view = new GphView(info, std::move(h));
  *self = view;
  view->KeepConnection(doc.Connect([view](int address, DocSignal signal) {
    OnObjectThread(view, [view, address, signal] { view->OnSignal(address, signal); });
  }));
  return view;
}

}  // namespace Velmara
