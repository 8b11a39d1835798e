#include "views/GphView.hpp"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QVBoxLayout>

#include "catalogue/DictTokens.hpp"
#include "views/GraphCanvas.hpp"
#include "views/GraphPaper.hpp"
#include "views/GraphPrint.hpp"

namespace Velmara {

namespace {

// The wait cursor while the history is read or the plot styled.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

GphView::GphView(const GraphViewInfo& info, GphViewHooks hooks, QWidget* parent)
    : QWidget(parent), state_(info), hooks_(std::move(hooks)), canvas_(new GraphCanvas(this)) {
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
  const WaitCursor wait;
  HistoryData history = hooks_.readHistory_(state_.Address(), state_.From(), state_.To());
  const GraphOptions options = hooks_.graphOptions_();
  std::wstring title;
  try {
    title = GraphTitle(hooks_.nodeName_(state_.Address()), hooks_.translate_(CTW_Gr_from),
                       hooks_.translate_(CTW_Gr_to), state_.From(), state_.To(), options.dteFmt_.v_.s_);
  } catch (const std::exception& e) {
    history.error_ = e.what();  // a date pattern that cannot be shown: say so, draw nothing
  }
  GraphBuild build = BuildGraph(std::move(history), state_.From(), std::move(title));
  if (!build.status_.empty() && hooks_.status_) hooks_.status_(QString::fromStdWString(build.status_));
  if (build.empty_) {
    canvas_->ClearPlot();
    return;
  }
  const GraphLayout layout = LayoutOf(build.plot_, hooks_.translate_(CTW_Gr_Time));
  canvas_->ShowPlot(std::move(build.plot_), layout);
}

void GphView::Refresh() {
  if (state_.PrintOnly() || state_.SetBusy(true)) return;
  const GraphViewState::Prepare p = state_.PrepareDraw(false, false, hooks_.clock_());
  if (p.rebuild_) Rebuild();
  if (p.restyle_) {
    const WaitCursor wait;
    canvas_->ApplyStyle(StyleOf(hooks_.graphOptions_(), logicalDpiX(), false));
  }
  canvas_->replot(QCustomPlot::rpQueuedRefresh);
  state_.SetBusy(false);
}

void GphView::OnSignal(int address, DocSignal signal) {
  const GraphViewState::Reaction r = state_.OnSignal(address, signal);
  if (r.plotUpdateStep_ && hooks_.plotUpdateStep_) hooks_.plotUpdateStep_(state_.Address());
  if (r.retitle_) Retitle();
  if (r.clearStatus_ && hooks_.status_) hooks_.status_(QString());
  if (r.close_) {
    close();
    return;
  }
  if (r.redraw_) AskRefresh();
}

bool GphView::PrintTo(QPagedPaintDevice& device) {
  if (state_.SetBusy(true)) return false;  // a print inside a draw is dropped
  const GraphViewState::Prepare p = state_.PrepareDraw(true, false, hooks_.clock_());
  if (p.rebuild_) Rebuild();
  const bool ok = PaintGraphPage(*canvas_, device, hooks_.graphOptions_());
  state_.PrintingEnded();
  if (!state_.PrintOnly()) AskRefresh();
  return ok;
}

bool GphView::PrintNoDialog(const std::filesystem::path& folder) {
  if (state_.SetBusy(true)) return false;
  bool ok = false;
  try {
    const GraphViewState::Prepare p = state_.PrepareDraw(true, false, hooks_.clock_());
    if (p.rebuild_) Rebuild();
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

}  // namespace Velmara
