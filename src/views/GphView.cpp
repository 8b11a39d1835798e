#include "views/GphView.hpp"

#include <QtCore/QTimer>
#include <QtGui/QPicture>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "catalogue/DictTokens.hpp"
#include "framework/MetricMap.hpp"
#include "framework/WaitCursor.hpp"
#include "views/GraphCanvas.hpp"
#include "views/GraphPaper.hpp"
#include "views/GraphPrint.hpp"

namespace Velmara {

namespace {

// The plot is laid out for the page at this resolution, then scaled to the device.
constexpr double kPageLayoutDpi = 96;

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

bool GphView::EnterPrinting() {
  if (state_.SetBusy(true)) return false;  // a print inside a draw is dropped
  const GraphViewState::Prepare p = state_.PrepareDraw(true, false, hooks_.clock_());
  if (p.rebuild_) Rebuild();
  return true;
}

int GphView::PageCount(const QSizeF&) { return 1; }

void GphView::PrintPage(QPainter& painter, const PageInfo& page) {
  if (!EnterPrinting()) return;
  if (canvas_->HasPlot()) {
    // The page's printable area on the device, from the loop's 0.1 mm (y up) transform.
    const QRectF area = QRectF(painter.transform().map(QPointF(0, 0)),
                               painter.transform().map(QPointF(page.pageUnits_.width(), -page.pageUnits_.height())))
                            .normalized();
    const int width = static_cast<int>(std::lround(UnitsToPixels(page.pageUnits_.width(), kPageLayoutDpi)));
    const int height = static_cast<int>(std::lround(UnitsToPixels(page.pageUnits_.height(), kPageLayoutDpi)));
    const GraphStyle screen = canvas_->Style();
    canvas_->ApplyStyle(StyleOf(hooks_.graphOptions_(), kPageLayoutDpi, true));
    // Recorded, then replayed scaled: the page keeps its vectors and text.
    QPicture picture;
    {
      QCPPainter recorder(&picture);
      canvas_->toPainter(&recorder, width, height);
    }
    canvas_->ApplyStyle(screen);
    painter.save();
    painter.resetTransform();
    painter.translate(area.topLeft());
    painter.scale(area.width() / width, area.height() / height);
    painter.drawPicture(0, 0, picture);
    painter.restore();
  }
  state_.PrintingEnded();
  if (!state_.PrintOnly()) AskRefresh();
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

}  // namespace Velmara
