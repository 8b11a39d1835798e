/*
 * Converts document values into Qt terms (strings, colours, and fonts sized in 0.1 mm) and links a
 * view widget to the child frame around it. FrameOf climbs the widget's parents to the first
 * MdiChildFrame. The host lookup, print title, status panes and window title all start from
 * FrameOf, and each does nothing or falls back when there is no frame. TableRowsInClip gives
 * painters the range of rows to draw for a clipped band.
 */
#include "views/ViewFrame.hpp"

#include <QMetaObject>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/VlxDoc.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/FrameDocument.hpp"
#include "framework/MetricText.hpp"
#include "framework/PaneStatusBar.hpp"
#include "views/PrintRules.hpp"
#include "views/ViewHost.hpp"

namespace Velmara {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

QColor ToQColor(Rgb colour) { return QColor(colour.r_, colour.g_, colour.b_); }

QFont ViewQFont(const ViewFont& font) {
  const FontSpec spec = FontSpecOf(font.font_);
  QFont q;
  if (!spec.face_.empty()) q.setFamily(Q(spec.face_));
  // The spec's weight is already held to 100..900 and is cast straight to QFont::Weight.
  q.setWeight(static_cast<QFont::Weight>(spec.weight_));
  q.setItalic(spec.italic_);
  q.setUnderline(spec.underline_);
  q.setStrikeOut(spec.strikeOut_);
  // A cell height holds the leading too: about 80 % of it is the characters.
  const double height = spec.cellHeight_ ? spec.height_ * 0.8 : spec.height_;
  return FontInUnits(q, height);
}

TextMeasure MeasureFont(const QFont& font) {
  return TextMeasure{static_cast<int>(std::lround(TextExtentUnits(font, QStringLiteral("X")).width())),
                     static_cast<int>(std::lround(TextExtentUnits(font, QStringLiteral("Xgy")).height()))};
}

std::pair<int, int> TableRowsInClip(double top, double bottom, int pitch, int rowCount) {
  // pitch is negative; p is its size, at least 1, so a zero pitch cannot divide by zero.
  const double p = std::max(1, -pitch);
  // Example: pitch -50, a band from -200 down to -400 and 20 rows give first = floor(190/50) - 1 =
  // 2 and last = ceil(390/50) + 1 = 9, one row of margin on each side; a band above the table
  // clamps first to 0.
  const int first = std::max(0, static_cast<int>(std::floor((-10 - top) / p)) - 1);
  // With no rows, last is -1, below first, so the range is empty.
  const int last = std::min(rowCount - 1, static_cast<int>(std::ceil((-10 - bottom) / p)) + 1);
  return {first, last};
}

void DrawPageFrame(QPainter& painter, const PageFrame& frame, const QFont& font) {
  painter.save();
  painter.setFont(font);
  painter.setPen(QPen(Qt::black, 0));
  DrawTextUnits(painter, QPointF(0, frame.titleTop_), Q(frame.title_));
  painter.drawLine(QPointF(0, frame.topRule_), QPointF(frame.right_, frame.topRule_));
  painter.drawLine(QPointF(0, frame.footerRule_), QPointF(frame.right_, frame.footerRule_));
  const QString footer = Q(frame.footer_);
  // The footer is right-aligned: its measured width is taken off the right edge.
  DrawTextUnits(painter, QPointF(frame.right_ - TextExtentUnits(font, footer).width(), frame.footerTextTop_), footer);
  painter.restore();
}

void OnObjectThread(QObject* object, std::function<void()> call) {
  if (QThread::currentThread() == object->thread())
    call();
  else
    QMetaObject::invokeMethod(object, std::move(call), Qt::QueuedConnection);
}

MdiChildFrame* FrameOf(const QWidget* view) {
  for (QWidget* w = view == nullptr ? nullptr : view->parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* frame = qobject_cast<MdiChildFrame*>(w)) return frame;
  return nullptr;
}

QString FramePrintTitle(const QWidget* view, ViewKind kind) {
  const MdiChildFrame* frame = FrameOf(view);
  return frame != nullptr ? frame->windowTitle() : Q(ViewTitle(kind, {}));
}

ViewHost* HostOf(const QWidget* view) {
  MdiChildFrame* frame = FrameOf(view);
  // Also null when the frame's document is not a ViewHost.
  return frame == nullptr ? nullptr : dynamic_cast<ViewHost*>(&frame->Document());
}

void ShowFrameStatus(const QWidget* view, const VlxDoc& doc, const std::wstring& message) {
  MdiChildFrame* frame = FrameOf(view);
  if (frame == nullptr) return;
  PaneStatusBar& bar = frame->Status();
  bar.SetPaneText(0, Q(message));
  const FramePanes panes = FramePanesOf(&doc);
  bar.SetPaneText(1, Q(panes.rx_));
  bar.SetPaneText(2, Q(panes.log_));
}

void SetFrameTitle(const QWidget* view, ViewKind kind, const std::wstring& instrument) {
  MdiChildFrame* frame = FrameOf(view);
  if (frame == nullptr) return;
  frame->setWindowTitle(Q(ViewTitle(kind, frame->Document().Title().toStdWString(), instrument)));
}

}  // namespace Velmara
