#include "views/SerView.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/VlxDoc.hpp"
#include "framework/MetricText.hpp"
#include "network/Node.hpp"
#include "views/PrintRules.hpp"
#include "views/SerTrace.hpp"
#include "views/SignalRules.hpp"
#include "views/ViewFrame.hpp"

namespace Velmara {

namespace {

constexpr int kLeftMargin = 10;
constexpr int kTraceGap = 40;  // between a raw line and its decoded trace
const QColor kTraceColour(0, 0, 160);

}  // namespace

SerView::SerView(VlxDoc& doc, QWidget* parent) : ScrollView(parent), doc_(doc) {
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  Measure();
  if (doc_.IsOpen()) {
    cursor_ = SerCursorOf(doc_.SerialLines().Size());
    started_ = doc_.SerialLines().Started();
  }
  UpdateExtent();
  connection_ = doc_.Connect([this](int address, DocSignal signal) {
    OnObjectThread(this, [this, address, signal] { OnSignal(address, signal); });
  });
}

SerView::~SerView() = default;

void SerView::showEvent(QShowEvent* event) {
  ScrollView::showEvent(event);
  ShowFrameStatus(this, doc_, {});
  SetFrameTitle(this, ViewKind::Serial);
  ShowNewest();
}

void SerView::resizeEvent(QResizeEvent* event) {
  ScrollView::resizeEvent(event);
  ShowNewest();
}

// A scroll moves the pixels already drawn; only the uncovered strip is drawn again.
void SerView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void SerView::Measure() {
  font_ = ViewQFont(doc_.Font(FontKind::Status));
  traceFont_ = font_;
  traceFont_.setItalic(true);
  lineHeight_ = std::max(1, MeasureFont(font_).xgyHeight_);
}

void SerView::OnSignal(int address, DocSignal signal) {
  const Node* node = address == 0 || !doc_.IsOpen() ? nullptr : doc_.FindNode(address);
  const std::wstring message =
      SignalMessage(ViewKind::Serial, address, node != nullptr ? node->Opt().nm_ : std::wstring(), signal);
  const ViewReaction reaction = ReactionTo(ViewKind::Serial, signal);
  if (reaction.retitle_) SetFrameTitle(this, ViewKind::Serial);
  if (reaction.message_) ShowFrameStatus(this, doc_, message);
  if (reaction.remeasure_) {
    Measure();
    widest_ = 0;
  }
  if (reaction.serialRestart_ && doc_.IsOpen()) cursor_ = SerRestart(cursor_, doc_.SerialLines().Size());
  if (reaction.serialGrowth_) {
    Grow(signal);
  } else if (reaction.repaint_ != Repaint::None) {
    UpdateExtent();
    viewport()->update();
  }
}

void SerView::Grow(DocSignal signal) {
  if (!doc_.IsOpen()) return;
  const SerialText& text = doc_.SerialLines();
  const auto newLines = static_cast<std::size_t>(text.Started() - started_);
  started_ = text.Started();
  const SerGrowth growth = SerOnGrowth(cursor_, signal, text.Size(), newLines);
  cursor_ = growth.cursor_;
  UpdateExtent();
  ShowNewest();
  const int width = std::max(widest_, static_cast<int>(PixelsToUnits(viewport()->width(), logicalDpiX()))) +
                    kLeftMargin;
  const RectL band = SerRowsRect(growth.band_, lineHeight_, width);
  InvalidateUnits(UnitRect{0, double(band.top_), double(band.right_), double(band.bottom_)});
}

void SerView::UpdateExtent() {
  const std::size_t held = doc_.IsOpen() ? doc_.SerialLines().Size() : 0;
  const Extent extent = SerScrollExtent(held, lineHeight_, widest_ + kLeftMargin);
  const QSizeF size(extent.width_, extent.height_);
  if (size != ContentSize()) SetContentSize(size);
}

void SerView::ShowNewest() {
  QScrollBar* bar = verticalScrollBar();
  if (bar->value() != bar->maximum()) bar->setValue(bar->maximum());
}

SerRows SerView::VisibleRows() const {
  const std::size_t held = doc_.IsOpen() ? doc_.SerialLines().Size() : 0;
  const MetricMap map = ScreenMap();
  const int offset = static_cast<int>(std::floor(PixelsToUnits(verticalScrollBar()->value(), map.dpiY_)));
  const int height = static_cast<int>(std::ceil(PixelsToUnits(viewport()->height(), map.dpiY_)));
  return SerVisibleRows(offset, height, lineHeight_, held);
}

void SerView::SetTraceShown(bool shown) {
  if (trace_ == shown) return;
  trace_ = shown;
  widest_ = 0;
  viewport()->update();
}

int SerView::DrawLine(QPainter& painter, std::size_t index, double top) const {
  const std::wstring& line = doc_.SerialLines().Line(index);
  const QString raw = Q(line);
  painter.setFont(font_);
  DrawTextUnits(painter, QPointF(kLeftMargin, top), raw);
  double width = TextExtentUnits(font_, raw).width();
  if (trace_) {
    const std::wstring decoded = TraceText(DecodeTraceLine(line));
    if (!decoded.empty()) {
      const QString text = Q(decoded);
      painter.save();
      painter.setFont(traceFont_);
      painter.setPen(kTraceColour);
      DrawTextUnits(painter, QPointF(kLeftMargin + width + kTraceGap, top), text);
      painter.restore();
      width += kTraceGap + TextExtentUnits(traceFont_, text).width();
    }
  }
  return static_cast<int>(std::ceil(width));
}

void SerView::OnDraw(QPainter& painter, const UnitRect& clip) {
  if (!doc_.IsOpen()) return;
  const std::size_t held = doc_.SerialLines().Size();
  if (held == 0) return;
  painter.setPen(Qt::black);
  const int offset = static_cast<int>(std::floor(-clip.top_));
  const int height = static_cast<int>(std::ceil(clip.top_ - clip.bottom_));
  const SerRows rows = SerVisibleRows(offset, height, lineHeight_, held);
  int widest = widest_;
  for (std::size_t r = rows.first_; r < rows.end_; ++r)
    widest = std::max(widest, DrawLine(painter, r, SerLineTop(r, lineHeight_)));
  if (widest > widest_) {
    widest_ = widest;
    UpdateExtent();
  }
}

int SerView::PageCount(const QSizeF& pageUnits) {
  const std::size_t held = doc_.IsOpen() ? doc_.SerialLines().Size() : 0;
  return SerPrintOf(held, static_cast<int>(pageUnits.height())).pages_;
}

void SerView::PrintPage(QPainter& painter, const PageInfo& page) {
  const std::size_t held = doc_.IsOpen() ? doc_.SerialLines().Size() : 0;
  const int pageHeight = static_cast<int>(page.pageUnits_.height());
  const SerPrint print = SerPrintOf(held, pageHeight);
  QFont font = font_;
  font.setPixelSize(std::min(font.pixelSize(), kSerialPrintLinePitch * 10 / 11));
  DrawPageFrame(painter,
                PageFrameOf(PrintTitleToken(ViewKind::Serial), static_cast<int>(page.pageUnits_.width()),
                            pageHeight, page.page_, page.pageCount_),
                font);
  painter.setPen(Qt::black);
  painter.setFont(font);
  const PageRange rows = PageRows(page.page_, print.linesPerPage_, held);
  for (std::size_t i = rows.first_; i < rows.end_; ++i)
    DrawTextUnits(painter, QPointF(0, PrintedSerialLineTop(static_cast<int>(i - rows.first_))),
                  Q(doc_.SerialLines().Line(i)));
}

QString SerView::PrintTitle() const { return Q(ViewTitle(ViewKind::Serial, {})); }

void SerView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* trace = menu.addAction(Q(Translate(CTW_Decoded_Trace)));
  trace->setCheckable(true);
  trace->setChecked(trace_);
  if (menu.exec(event->globalPos()) == trace) SetTraceShown(!trace_);
}

}  // namespace Velmara
