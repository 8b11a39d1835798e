/*
 * Records what a QPainter draws in device pixels, so a test can read a view's drawing as text.
 * RecordingEngine receives the painter's calls and maps each point through the last transform the
 * painter set. PageRecorder hands out that engine and reports its size and resolution to Qt.
 * DrawnTexts wraps both: it paints a view's area at 96 dpi and returns only the drawn texts, in
 * order.
 */
#pragma once
// A paint device that keeps the texts, lines and polygons drawn on it, in the device's
// pixels: a printed page a test can read.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QStringList>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QTransform>

#include <vector>

#include "framework/MetricMap.hpp"
#include "framework/ScrollView.hpp"

namespace Velmara::Test {

struct RecordedText {
  QString text_;
  QPointF at_;  // baseline start
};

class RecordingEngine : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from emulating operations, so texts, lines and polygons
  // reach the overrides below.
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // Only the transform is followed. Pens, brushes and fonts are not recorded, and every point is
  // mapped into device pixels as it arrives.
  void updateState(const QPaintEngineState& changed) override {
    if (changed.state() & QPaintEngine::DirtyTransform) transform_ = changed.transform();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    texts_.push_back({item.text(), transform_.map(p)});
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) lines_.push_back(transform_.map(lines[i]));
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
    QPolygonF shape;
    for (int i = 0; i < count; ++i) shape << transform_.map(points[i]);
    shapes_.push_back(shape);
  }
  // Anything drawn as a path is dropped, so it shows up in neither lines_ nor shapes_.
  void drawPath(const QPainterPath&) override {}  // not kept
  Type type() const override { return QPaintEngine::User; }

  std::vector<RecordedText> texts_;
  std::vector<QLineF> lines_;
  std::vector<QPolygonF> shapes_;  // polygons and polylines (a plot's curves)

 private:
  QTransform transform_;
};

class PageRecorder : public QPaintDevice {
 public:
  PageRecorder(int width, int height, int dpi) : width_(width), height_(height), dpi_(dpi) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  RecordingEngine& Engine() { return engine_; }

 protected:
  // The millimetre sizes come from pixels and dpi in integer steps, for example 1600 px at 96 dpi
  // gives 1600 * 254 / 96 = 4233, then 4233 / 10 = 423 mm.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return width_;
      case PdmHeight: return height_;
      case PdmWidthMM: return width_ * 254 / dpi_ / 10;
      case PdmHeightMM: return height_ * 254 / dpi_ / 10;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return dpi_;
      case PdmDepth: return 32;
      case PdmNumColors: return 0x7fffffff;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  int width_;
  int height_;
  int dpi_;
  // Mutable because paintEngine() is const yet must return a non-const engine.
  mutable RecordingEngine engine_;
};

// The texts a view's drawing of `area` (0.1 mm, y up) puts on a 96-dpi page, in drawing order.
template <class View>
QStringList DrawnTexts(View& view, int width, int height, const UnitRect& area) {
  PageRecorder device(width, height, 96);
  {
    QPainter painter(&device);
    // The painter uses the MetricMap transform for 96 dpi in both directions, the same resolution
    // the device reports.
    painter.setTransform(MetricMap{96, 96, QPointF()}.Transform());
    view.OnDraw(painter, area);
  }
  QStringList texts;
  // The painter's scope has already closed, so painting has ended; only the texts are returned,
  // and lines and shapes are left out.
  for (const auto& t : device.Engine().texts_) texts << t.text_;
  return texts;
}

}  // namespace Velmara::Test
