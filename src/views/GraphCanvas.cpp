#include "views/GraphCanvas.hpp"

#include <QtGui/QFontMetrics>
#include <QtGui/QResizeEvent>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "views/GraphLabels.hpp"
#include "views/GraphThin.hpp"

namespace Velmara {

namespace {

// More ticks than this on one axis means the step no longer fits the window.
constexpr double kMostTicks = 200;
// The title row takes only the height of its text.
constexpr double kTitleStretch = 0.001;
// Left and right of a strip, as the layout grid has it.
constexpr int kSideMargin = 15;
// Layouts after the first that place the labels: the second settles what the first moved.
constexpr int kLabelPasses = 2;

bool StepFits(const QCPRange& range, double step) { return step > 0 && range.size() / step <= kMostTicks; }

QColor ToQColor(const GraphColour& c) { return QColor::fromRgbF(c.r_, c.g_, c.b_, c.a_); }

QFont ToQFont(const GraphFont& f) {
  QFont font(QString::fromStdWString(f.face_));
  font.setPixelSize(f.pixelHeight_);
  font.setWeight(static_cast<QFont::Weight>(f.weight_));
  font.setItalic(f.italic_);
  font.setUnderline(f.underline_);
  font.setStrikeOut(f.strikeOut_);
  return font;
}

// A gradient over whatever rectangle it fills: 0 degrees left to right, 90 bottom to top.
QBrush ToQBrush(const GraphGradient& g) {
  const double rad = g.angle_ * M_PI / 180.0;
  const double dx = std::cos(rad) / 2;
  const double dy = std::sin(rad) / 2;
  QLinearGradient gradient(0.5 - dx, 0.5 + dy, 0.5 + dx, 0.5 - dy);
  gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  gradient.setColorAt(0, ToQColor(g.from_));
  gradient.setColorAt(1, ToQColor(g.to_));
  return QBrush(gradient);
}

}  // namespace

// Time labels in the document's strftime-style pattern; the keys are seconds after the
// period start, the grid step is the zoom rules' (the time axis has no automatic steps).
// Where the strip is too narrow for every label, only every few grid lines are labelled.
class GraphTimeTicker : public QCPAxisTicker {
 public:
  long from_ = 0;
  std::wstring pattern_;
  double step_ = 1;
  QCPAxis* axis_ = nullptr;  // the axis that owns the ticker

  // The labels were chosen for another strip than the layout then made.
  bool Stale() const { return axis_ != nullptr && axis_->tickLabels() && used_ != axis_->axisRect()->rect(); }

 protected:
  double getTickStep(const QCPRange& range) override {
    return StepFits(range, step_) ? step_ : QCPAxisTicker::getTickStep(range);
  }
  int getSubTickCount(double) override { return 0; }
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    try {
      return QString::fromStdWString(GraphTimeLabelText(from_ + std::lround(tick), pattern_));
    } catch (const std::exception&) {
      return {};  // a moment without a local date-time, or a pattern too long to show
    }
  }
  QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar formatChar,
                                     int precision) override {
    QVector<QString> labels = QCPAxisTicker::createLabelVector(ticks, locale, formatChar, precision);
    if (axis_ == nullptr || ticks.size() < 2) return labels;
    used_ = axis_->axisRect()->rect();
    const QFontMetrics metrics(axis_->tickLabelFont());
    QSize largest;
    for (const QString& label : labels)
      largest = largest.expandedTo(metrics.boundingRect(QRect(), Qt::AlignLeft, label).size());
    const double step = std::abs(axis_->coordToPixel(ticks[1]) - axis_->coordToPixel(ticks[0]));
    const int every = TimeLabelEvery(step, largest.width(), largest.height(), axis_->tickLabelRotation());
    for (qsizetype i = 0; i < labels.size(); ++i)
      if (i % every != 0) labels[i].clear();
    return labels;
  }

 private:
  QRect used_;
};

// Draws the time axis's labels where the document's alignment puts them: the chart alone
// centres level labels and ends counterclockwise ones at their ticks.
class GraphTimeLabelPainter : public QCPAxisPainterPrivate {
 public:
  using QCPAxisPainterPrivate::QCPAxisPainterPrivate;

  void SetRightAligned(bool right) {
    if (right == rightAligned_) return;
    rightAligned_ = right;
    clearCache();  // the cached labels keep their old places
  }
  bool RightAligned() const { return rightAligned_; }

  // Takes the axis's own painter's place, with its settings.
  static GraphTimeLabelPainter* Install(QCPAxis& axis);

 protected:
  QPointF getTickLabelDrawOffset(const TickLabelData& data) const override {
    QPointF placed = QCPAxisPainterPrivate::getTickLabelDrawOffset(data);
    if (type == QCPAxis::atBottom && tickLabelSide == QCPAxis::lsOutside)
      placed.rx() += TimeLabelShift(data.totalBounds.width(), tickLabelRotation, rightAligned_);
    return placed;
  }

 private:
  bool rightAligned_ = false;
};

// The axis keeps its painter to itself; a class of ours derived from it names the member.
struct AxisPainterSlot : QCPAxis {
  static constexpr QCPAxisPainterPrivate* QCPAxis::*kPainter = &AxisPainterSlot::mAxisPainter;
};

GraphTimeLabelPainter* GraphTimeLabelPainter::Install(QCPAxis& axis) {
  QCPAxisPainterPrivate*& slot = axis.*AxisPainterSlot::kPainter;
  auto* mine = new GraphTimeLabelPainter(axis.parentPlot());
  const QCPAxisPainterPrivate& old = *slot;
  mine->type = old.type;
  mine->basePen = old.basePen;
  mine->lowerEnding = old.lowerEnding;
  mine->upperEnding = old.upperEnding;
  mine->labelPadding = old.labelPadding;
  mine->labelFont = old.labelFont;
  mine->labelColor = old.labelColor;
  mine->label = old.label;
  mine->tickLabelPadding = old.tickLabelPadding;
  mine->tickLabelRotation = old.tickLabelRotation;
  mine->tickLabelSide = old.tickLabelSide;
  mine->substituteExponent = old.substituteExponent;
  mine->numberMultiplyCross = old.numberMultiplyCross;
  mine->tickLengthIn = old.tickLengthIn;
  mine->tickLengthOut = old.tickLengthOut;
  mine->subTickLengthIn = old.subTickLengthIn;
  mine->subTickLengthOut = old.subTickLengthOut;
  mine->tickPen = old.tickPen;
  mine->subTickPen = old.subTickPen;
  mine->tickLabelFont = old.tickLabelFont;
  mine->tickLabelColor = old.tickLabelColor;
  mine->axisRect = old.axisRect;
  mine->viewportRect = old.viewportRect;
  mine->offset = old.offset;
  mine->abbreviateDecimalPowers = old.abbreviateDecimalPowers;
  mine->reversedEndings = old.reversedEndings;
  delete slot;
  slot = mine;
  return mine;
}

// Value numbers in the document's printf-style pattern; steps automatic or the zoom rules'.
// A short strip labels only the numbers that fit its rows, apart from each other.
class GraphValueTicker : public QCPAxisTicker {
 public:
  std::wstring pattern_ = kGraphDefaultNumberPattern;
  bool autoSteps_ = false;
  double step_ = 0.1;
  QCPAxis* axis_ = nullptr;  // the axis that owns the ticker

  // The ticks were made for another strip than the layout then made.
  bool Stale() const {
    return axis_ != nullptr && (used_ != axis_->axisRect()->rect() || usedRows_ != axis_->axisRect()->outerRect());
  }

 protected:
  double getTickStep(const QCPRange& range) override {
    every_ = 1;
    if (axis_ != nullptr) used_ = axis_->axisRect()->rect();
    if (autoSteps_ || !StepFits(range, step_)) return QCPAxisTicker::getTickStep(range);
    // Every grid line stays; a low strip labels only every few of them.
    if (axis_ != nullptr) {
      const double readable =
          ReadableStep(step_, range.size(), used_.height(), QFontMetrics(axis_->tickLabelFont()).height());
      every_ = std::lround(readable / step_);
    }
    return step_;
  }
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    if (every_ > 1 && std::lround((tick - tickOrigin()) / step_) % every_ != 0) return {};
    return QString::fromStdWString(GraphNumberText(pattern_, tick));
  }
  QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar formatChar,
                                     int precision) override {
    QVector<QString> labels = QCPAxisTicker::createLabelVector(ticks, locale, formatChar, precision);
    if (axis_ == nullptr) return labels;
    usedRows_ = axis_->axisRect()->outerRect();
    if (Fit(ticks, labels)) return labels;
    // None of the labelled ends fits a low strip: a number inside it may.
    for (qsizetype i = 0; i < labels.size(); ++i) labels[i] = QString::fromStdWString(GraphNumberText(pattern_, ticks[i]));
    Fit(ticks, labels);
    return labels;
  }

 private:
  // Clears the labels that would leave the strip's rows or crowd the one below; true when
  // one is left.
  bool Fit(const QVector<double>& ticks, QVector<QString>& labels) const {
    std::vector<qsizetype> labelled;
    std::vector<double> pixels;
    for (qsizetype i = 0; i < labels.size(); ++i) {
      if (labels[i].isEmpty()) continue;
      labelled.push_back(i);
      pixels.push_back(axis_->coordToPixel(ticks[i]));
    }
    const std::vector<bool> shown =
        ShownValueLabels(pixels, QFontMetrics(axis_->tickLabelFont()).height(), usedRows_.top(), usedRows_.bottom() + 1);
    bool any = false;
    for (std::size_t k = 0; k < shown.size(); ++k) {
      if (!shown[k]) labels[labelled[k]].clear();
      any = any || shown[k];
    }
    return any;
  }

  long every_ = 1;
  QRect used_;
  QRect usedRows_;
};

// A strip's curve. Crowded, it is drawn as bars per pixel column and the segments between
// distant columns: a stroke per thick segment through a band of samples costs most of a
// draw, and the bars cover the same pixels.
class GraphCurve : public QCPGraph {
 public:
  using QCPGraph::QCPGraph;
  bool crowded_ = false;

 protected:
  void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override {
    const QPen pen = painter->pen();
    if (!crowded_ || pen.style() != Qt::SolidLine || pen.color().alpha() == 0) {
      QCPGraph::drawLinePlot(painter, lines);
      return;
    }
    std::vector<CurvePoint> points(static_cast<std::size_t>(lines.size()));
    for (std::size_t k = 0; k < points.size(); ++k) {
      const QPointF& p = lines[static_cast<qsizetype>(k)];
      points[k] = {p.x(), p.y()};
    }
    const CurveStrokes strokes = CrowdedCurveStrokes(points, pen.widthF());
    applyDefaultAntialiasingHint(painter);
    const QBrush ink = pen.brush();
    for (const CurveBox& b : strokes.bars_) painter->fillRect(QRectF(QPointF(b.x0_, b.y0_), QPointF(b.x1_, b.y1_)), ink);
    for (const CurveBox& s : strokes.segments_) painter->drawLine(QLineF(s.x0_, s.y0_, s.x1_, s.y1_));
  }
};

GraphCanvas::GraphCanvas(QWidget* parent) : QCustomPlot(parent) {
  plotLayout()->clear();  // no default axis rect: an empty view shows nothing
  // Curves are wider than a pixel: stroking a long one as one polyline makes a huge
  // self-crossing outline (seconds per draw on 100,000 samples); segments stay fast.
  setPlottingHint(QCP::phFastPolylines, true);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

void GraphCanvas::ClearPlot() {
  clearGraphs();
  plotLayout()->clear();
  rects_.clear();
  graphs_.clear();
  thinned_.clear();
  timeTickers_.clear();
  valueTickers_.clear();
  timePainters_.clear();
  title_ = nullptr;
  message_ = nullptr;
  fullTitle_.clear();
  delete margins_;
  margins_ = nullptr;
  plot_ = GraphPlot();
}

void GraphCanvas::ShowMessage(const QString& text) {
  ClearPlot();
  if (text.isEmpty()) return;
  message_ = new QCPTextElement(this, text);
  // Empty rows above and below share the height the text leaves: it stands in the middle.
  plotLayout()->addElement(0, 0, new QCPLayoutElement(this));
  plotLayout()->addElement(1, 0, message_);
  plotLayout()->addElement(2, 0, new QCPLayoutElement(this));
}

void GraphCanvas::ShowPlot(GraphPlot plot, const GraphLayout& layout) {
  ClearPlot();
  plot_ = std::move(plot);
  if (plot_.strips_.empty() || plot_.times_.empty()) return;
  fullTitle_ = QString::fromStdWString(layout.title_);
  title_ = new QCPTextElement(this, fullTitle_);
  plotLayout()->addElement(0, 0, title_);
  margins_ = new QCPMarginGroup(this);
  for (std::size_t i = 0; i < plot_.strips_.size(); ++i) {
    const GraphStrip& strip = plot_.strips_[i];
    const GraphStripLayout* shape = i < layout.strips_.size() ? &layout.strips_[i] : nullptr;
    auto* rect = new QCPAxisRect(this, true);
    plotLayout()->addElement(static_cast<int>(i) + 1, 0, rect);
    rect->setMarginGroup(QCP::msLeft | QCP::msRight, margins_);
    rect->setObjectName(QString::fromStdWString(strip.name_));
    QCPAxis* time = rect->axis(QCPAxis::atBottom);
    QCPAxis* value = rect->axis(QCPAxis::atLeft);
    QCPAxis* right = rect->axis(QCPAxis::atRight);
    timePainters_.push_back(GraphTimeLabelPainter::Install(*time));
    value->setLabel(QString::fromStdWString(strip.label_));
    // Of the frame only the right line is drawn; its label copies the left one, hidden.
    right->setVisible(true);
    right->setTicks(false);
    right->setTickLabels(false);
    right->setLabel(QString());
    const bool timeAxis = shape == nullptr || shape->showTimeAxis_;
    time->setTickLabels(timeAxis);
    time->setLabel(timeAxis ? QString::fromStdWString(layout.timeLabel_) : QString());
    QSharedPointer<GraphTimeTicker> timeTicker(new GraphTimeTicker);
    timeTicker->from_ = plot_.from_;
    timeTicker->axis_ = time;
    time->setTicker(timeTicker);
    QSharedPointer<GraphValueTicker> valueTicker(new GraphValueTicker);
    valueTicker->axis_ = value;
    value->setTicker(valueTicker);
    timeTickers_.push_back(timeTicker.data());
    valueTickers_.push_back(valueTicker.data());

    // The data comes at layout, thinned for the strip's width (ThinCurves): sampling it
    // again would only cost time.
    auto* graph = new GraphCurve(time, value);
    graph->setAdaptiveSampling(false);
    rects_.push_back(rect);
    graphs_.push_back(graph);
    thinned_.emplace_back();
    plotLayout()->setRowStretchFactor(static_cast<int>(i) + 1, shape != nullptr ? shape->stretch_ : 1.0);
  }
  plotLayout()->setRowStretchFactor(0, kTitleStretch);
  ApplyWindows(ResetZoom(plot_));
}

QCPGraph* GraphCanvas::Curve(std::size_t i) const { return graphs_.at(i); }

void GraphCanvas::ApplyStyle(const GraphStyle& style) {
  const SampleRange shown = VisibleSamples();
  style_ = style;
  if (!HasPlot()) return;
  const QFont font = ToQFont(style.font_);
  const QColor colour = ToQColor(style.colour_);
  setBackground(ToQBrush(style.regionBackground_));
  title_->setFont(font);
  title_->setTextColor(colour);
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    QCPAxisRect* rect = rects_[i];
    rect->setBackground(ToQBrush(style.axisBackground_));
    for (QCPAxis* axis : {rect->axis(QCPAxis::atLeft), rect->axis(QCPAxis::atBottom)}) {
      axis->setLabelFont(font);
      axis->setLabelColor(colour);
      axis->setTickLabelFont(font);
      axis->setTickLabelColor(colour);
    }
    // Room above and below the plotting area for half a value number, so the ends' numbers
    // stay in their strip's rows (the grid's default of 15 pixels would fill small windows);
    // low strips get less once laid out (FitLabels).
    const int half = StripMargin(std::numeric_limits<int>::max(), QFontMetrics(font).height());
    rect->setMinimumMargins(QMargins(kSideMargin, half, kSideMargin, half));
    // The bottom strip keeps a plotting area a number high, however tall its time labels;
    // once laid out, as high as the others (FitLabels).
    rect->setMinimumSize(0, i + 1 == rects_.size() ? QFontMetrics(font).height() : 0);
    // Counterclockwise as the document stores it; a turned label ends at its tick.
    rect->axis(QCPAxis::atBottom)->setTickLabelRotation(-style.timeLabelAngle_);
    timePainters_[i]->SetRightAligned(style.timeLabelsRightAligned_);
    timeTickers_[i]->pattern_ = style.datePattern_;
    valueTickers_[i]->pattern_ = style.numberPattern_;
    valueTickers_[i]->autoSteps_ = style.valueAutoSteps_;
    graphs_[i]->setPen(QPen(colour, style.curveWidth_));
  }
  ApplyWindows(ZoomToSamples(plot_, shown.first_, shown.last_));
}

void GraphCanvas::ApplyWindows(const std::vector<GraphWindow>& windows) {
  for (std::size_t i = 0; i < rects_.size() && i < windows.size(); ++i) {
    const GraphWindow& w = windows[i];
    rects_[i]->axis(QCPAxis::atBottom)->setRange(w.x0_, w.x1_);
    // A flat series still needs a value range of some height.
    const double pad = w.y1_ - w.y0_ > 0 ? 0 : w.yStep_;
    rects_[i]->axis(QCPAxis::atLeft)->setRange(w.y0_ - pad, w.y1_ + pad);
    // Where samples crowd more than two to a pixel the curve is a band: smoothing its
    // edges costs most of a draw and shows nothing.
    const SampleRange shown{NearestSample(plot_.times_, w.x0_), NearestSample(plot_.times_, w.x1_)};
    const int pixels = std::max(1, rects_[i]->width() > 0 ? rects_[i]->width() : width());
    graphs_[i]->setAntialiased(shown.last_ - shown.first_ <= 2 * static_cast<std::size_t>(pixels));
    timeTickers_[i]->step_ = w.xStep_;
    timeTickers_[i]->setTickOrigin(w.x0_);
    valueTickers_[i]->step_ = w.yStep_;
    valueTickers_[i]->setTickOrigin(w.y0_);
  }
}

SampleRange GraphCanvas::VisibleSamples() const {
  if (!HasPlot()) return {};
  const QCPRange range = rects_.front()->axis(QCPAxis::atBottom)->range();
  return {NearestSample(plot_.times_, range.lower), NearestSample(plot_.times_, range.upper)};
}

void GraphCanvas::updateLayout() {
  // On another device or size the bottom strip's share is found again from its least.
  if (!rects_.empty() && viewport() != laidOutFor_) {
    laidOutFor_ = viewport();
    rects_.back()->setMinimumSize(0, QFontMetrics(rects_.back()->axis(QCPAxis::atLeft)->tickLabelFont()).height());
  }
  QCustomPlot::updateLayout();
  // The labels are chosen before the strips are placed: once placed, they are chosen
  // again for the places the strips got.
  for (int pass = 0; pass < kLabelPasses && FitLabels(); ++pass) QCustomPlot::updateLayout();
  ThinCurves();
}

bool GraphCanvas::FitLabels() {
  bool changed = false;
  const auto fit = [&changed](const QString& full, const QFont& font, int room, const QString& now) {
    const QString text = QFontMetrics(font).elidedText(full, Qt::ElideRight, std::max(room, 0));
    // Only the ellipsis left says nothing: no text.
    const QString shown = text == QString(QChar(0x2026)) ? QString() : text;
    changed = changed || shown != now;
    return shown;
  };
  if (title_ != nullptr) title_->setText(fit(fullTitle_, title_->font(), viewport().width(), title_->text()));
  if (!rects_.empty()) {
    std::vector<int> heights;
    for (const QCPAxisRect* r : rects_) heights.push_back(r->height());
    const QCPAxis* value = rects_.back()->axis(QCPAxis::atLeft);
    const int bottom = BottomStripHeight(heights, QFontMetrics(value->tickLabelFont()).height());
    // A pixel either way is the rounding of the shares.
    if (std::abs(rects_.back()->minimumSize().height() - bottom) > 1) {
      rects_.back()->setMinimumSize(0, bottom);
      changed = true;
    }
  }
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    QCPAxis* value = rects_[i]->axis(QCPAxis::atLeft);
    // Turned upright, a strip's name has the height of its rows.
    value->setLabel(fit(QString::fromStdWString(plot_.strips_[i].label_), value->labelFont(),
                        rects_[i]->outerRect().height(), value->label()));
    const int margin = StripMargin(rects_[i]->outerRect().height(), QFontMetrics(value->tickLabelFont()).height());
    const QMargins margins(kSideMargin, margin, kSideMargin, margin);
    if (rects_[i]->minimumMargins() != margins) {
      rects_[i]->setMinimumMargins(margins);
      changed = true;
    }
    changed = changed || valueTickers_[i]->Stale() || timeTickers_[i]->Stale();
  }
  return changed;
}

void GraphCanvas::ThinCurves() {
  for (std::size_t i = 0; i < graphs_.size(); ++i) {
    const QCPRange range = rects_[i]->axis(QCPAxis::atBottom)->range();
    const auto pixels = static_cast<std::size_t>(std::max(1, rects_[i]->width()));
    const Thinning wanted{range.lower, range.upper, pixels};
    if (thinned_[i] == wanted) continue;
    const std::vector<double>& values = plot_.strips_[i].values_;
    const ThinnedCurve thinned = ThinnedSamples(plot_.times_, values, wanted.x0_, wanted.x1_, wanted.columns_);
    const std::vector<std::size_t>& kept = thinned.kept_;
    QVector<QCPGraphData> points(static_cast<qsizetype>(kept.size()));
    for (std::size_t k = 0; k < kept.size(); ++k)
      points[static_cast<qsizetype>(k)] = QCPGraphData(static_cast<double>(plot_.times_[kept[k]]), values[kept[k]]);
    graphs_[i]->data()->set(points, true);
    graphs_[i]->crowded_ = thinned.crowded_;
    thinned_[i] = wanted;
  }
}

bool GraphCanvas::Zoom(const GraphZoomStep& step) {
  if (!HasPlot() || step.kind_ == GraphZoomStep::Kind::None) return false;
  if (step.kind_ == GraphZoomStep::Kind::Reset) {
    ApplyWindows(ResetZoom(plot_));
  } else if (step.kind_ == GraphZoomStep::Kind::Pan) {
    const QCPRange shown = rects_.front()->axis(QCPAxis::atBottom)->range();
    const std::optional<SampleRange> r =
        PanWindow(plot_.times_, shown.lower, shown.upper, step.factor_ * (shown.upper - shown.lower));
    if (!r) return false;
    ApplyWindows(ZoomToSamples(plot_, r->first_, r->last_));
  } else {
    const QCPAxis* time = rects_.front()->axis(QCPAxis::atBottom);
    const std::optional<SampleRange> r = ZoomAround(plot_.times_, time->range().lower, time->range().upper,
                                                    step.factor_, time->pixelToCoord(lastLeft_.x()));
    if (!r) return false;
    ApplyWindows(ZoomToSamples(plot_, r->first_, r->last_));
  }
  replot(QCustomPlot::rpQueuedReplot);
  return true;
}

void GraphCanvas::resizeEvent(QResizeEvent* event) {
  // A frame being laid out passes through empty sizes: nothing can be drawn on them.
  if (event->size().isEmpty()) return;
  QCustomPlot::resizeEvent(event);
}

QString GraphCanvas::PointerTextAt(const QPoint& pos) const {
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    if (!rects_[i]->outerRect().contains(pos)) continue;
    const GraphPointer pointer{pos.x(), pos.y(), i, rects_[i]->axis(QCPAxis::atBottom)->pixelToCoord(pos.x())};
    try {
      return QString::fromStdWString(GraphPointerText(plot_, pointer, style_.datePattern_));
    } catch (const std::exception&) {
      return {};  // a date the clock cannot show
    }
  }
  return {};
}

bool GraphCanvas::Enter() { return !(busyGuard_ && busyGuard_(true)); }

void GraphCanvas::Leave() {
  if (busyGuard_) busyGuard_(false);
}

void GraphCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    lastLeft_ = event->pos();
    drag_.reset();
    if (HasPlot()) {
      const QCPAxis* time = rects_.front()->axis(QCPAxis::atBottom);
      drag_ = Drag{event->pos().x(), time->range().lower, time->range().upper,
                   std::max(1, rects_.front()->width())};
    }
  }
  QCustomPlot::mousePressEvent(event);
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) drag_.reset();
  QCustomPlot::mouseReleaseEvent(event);
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* event) {
  QCustomPlot::mouseMoveEvent(event);
  if (!HasPlot() || !Enter()) return;
  // Dragging with the left button moves the window: the time under the pointer at the
  // press follows the pointer, measured on the window as it was then.
  if (drag_ && (event->buttons() & Qt::LeftButton)) {
    const double perPixel = (drag_->right_ - drag_->left_) / drag_->pixels_;
    const double shift = (drag_->x_ - event->pos().x()) * perPixel;
    if (const std::optional<SampleRange> r = PanWindow(plot_.times_, drag_->left_, drag_->right_, shift)) {
      ApplyWindows(ZoomToSamples(plot_, r->first_, r->last_));
      replot(QCustomPlot::rpQueuedReplot);
    }
  }
  Q_EMIT PointerTextChanged(PointerTextAt(event->pos()));
  Leave();
}

void GraphCanvas::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!HasPlot() || !Enter()) return;
  Zoom(WheelZoom(event->angleDelta().y()));
  Leave();
}

void GraphCanvas::keyPressEvent(QKeyEvent* event) {
  const GraphKey key = GraphKeyOf(event->key());
  if (key == GraphKey::Other) {
    QCustomPlot::keyPressEvent(event);
    return;
  }
  event->accept();
  if (!HasPlot() || !Enter()) return;
  Zoom(KeyZoom(key, event->count()));
  Leave();
}

bool GraphCanvas::ZoomByKey(GraphKey key) {
  if (!HasPlot() || !Enter()) return false;
  const bool zoomed = Zoom(KeyZoom(key, 1));
  Leave();
  return zoomed;
}

GraphKey GraphKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_0: return GraphKey::Zero;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return GraphKey::Plus;
    case Qt::Key_Minus: return GraphKey::Minus;
    case Qt::Key_Left: return GraphKey::Left;
    case Qt::Key_Right: return GraphKey::Right;
    default: return GraphKey::Other;
  }
}

}  // namespace Velmara
