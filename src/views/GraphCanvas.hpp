#pragma once
// The plot of a graphic view on QCustomPlot: one axis rect per strip stacked in the
// layout grid, one graph per strip. It only applies what the graph rules compute (layout,
// style, windows, zoom steps, pointer text) and answers the keys, the wheel and the
// pointer with them.

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <functional>
#include <optional>
#include <vector>

#include "views/GraphLayout.hpp"
#include "views/GraphPlot.hpp"
#include "views/GraphStyle.hpp"
#include "views/GraphZoom.hpp"
#include "views/QcpInclude.hpp"

namespace Velmara {

class GraphCurve;
class GraphTimeTicker;
class GraphTimeLabelPainter;
class GraphValueTicker;

class GraphCanvas : public QCustomPlot {
  Q_OBJECT

 public:
  explicit GraphCanvas(QWidget* parent = nullptr);

  // Replaces what is shown by the plot, every sample visible. A style must follow.
  void ShowPlot(GraphPlot plot, const GraphLayout& layout);
  // Shows nothing.
  void ClearPlot();
  // Shows no plot but a line of text in the middle (empty: nothing), saying why.
  void ShowMessage(const QString& text);
  QString Message() const { return message_ != nullptr ? message_->text() : QString(); }
  bool HasPlot() const { return !rects_.empty(); }
  std::size_t StripCount() const { return rects_.size(); }
  const GraphPlot& Plot() const { return plot_; }
  QCPAxisRect* Strip(std::size_t i) const { return rects_.at(i); }
  QCPGraph* Curve(std::size_t i) const;

  // Fonts, colours, curve width, label formats and backgrounds; each strip keeps the
  // samples it shows.
  void ApplyStyle(const GraphStyle& style);
  const GraphStyle& Style() const { return style_; }

  // One window per strip, as the zoom rules give them.
  void ApplyWindows(const std::vector<GraphWindow>& windows);
  // The samples the strips show now (nearest to the time axis's ends).
  SampleRange VisibleSamples() const;

  // A reset or a zoom step around the last left-button position; false when refused or
  // without a plot.
  bool Zoom(const GraphZoomStep& step);
  // What a key press does, for the menu commands that stand for the keys: refused while
  // the view is busy.
  bool ZoomByKey(GraphKey key);

  // The status-line text for the pointer at a widget position; empty outside the strips.
  QString PointerTextAt(const QPoint& pos) const;

  // Called with true before a key, wheel or pointer event is handled and with false after;
  // returns whether the view was busy already, in which case the event is dropped.
  void SetBusyGuard(std::function<bool(bool)> guard) { busyGuard_ = std::move(guard); }

 Q_SIGNALS:
  void PointerTextChanged(const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Every draw, on screen or on a device, lays out first: the curves are thinned there
  // for the strips' pixel widths and time windows.
  void updateLayout() override;

 private:
  bool Enter();
  void Leave();
  // Gives each graph the samples its strip shows at its width, unless it has them already.
  void ThinCurves();
  // Shortens the title and the strips' names to the room they have; true when a label
  // changed or the ticks were labelled for other places than the strips have now.
  bool FitLabels();

  // What a graph's data was thinned for.
  struct Thinning {
    double x0_ = 0;
    double x1_ = 0;
    std::size_t columns_ = 0;

    bool operator==(const Thinning&) const = default;
  };

  GraphPlot plot_;
  GraphStyle style_;
  std::vector<QCPAxisRect*> rects_;
  std::vector<GraphCurve*> graphs_;
  std::vector<Thinning> thinned_;
  // Owned by their axes; cleared with them.
  std::vector<GraphTimeTicker*> timeTickers_;
  std::vector<GraphTimeLabelPainter*> timePainters_;  // owned by the time axes
  std::vector<GraphValueTicker*> valueTickers_;
  QCPTextElement* title_ = nullptr;
  QCPTextElement* message_ = nullptr;  // only without a plot
  QString fullTitle_;
  QRect laidOutFor_;  // the viewport the bottom strip's least height was found for
  QCPMarginGroup* margins_ = nullptr;
  QPoint lastLeft_;
  // A left-button drag: where it started and the time window shown then.
  struct Drag {
    int x_;
    double left_;
    double right_;
    int pixels_;  // the time axis's width
  };
  std::optional<Drag> drag_;
  std::function<bool(bool)> busyGuard_;
};

// The graph key of a Qt key: "0" resets, "+" (or "=", the plus key unshifted) and "-" zoom,
// the left and right arrows move the window.
GraphKey GraphKeyOf(int qtKey);

}  // namespace Velmara
