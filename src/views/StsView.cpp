#include "views/StsView.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "document/VlxDoc.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/MetricText.hpp"
#include "network/Node.hpp"
#include "views/SignalRules.hpp"
#include "views/ViewFrame.hpp"
#include "views/ViewCommands.hpp"

namespace Velmara {

namespace {

UnitRect ToUnits(const RectL& r) {
  return UnitRect{double(r.left_), double(r.top_), double(r.right_), double(r.bottom_)};
}

}  // namespace

StsView::StsView(VlxDoc& doc, QWidget* parent) : ScrollView(parent), doc_(doc) {
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  SetContentSize(QSizeF(1000, 1000));
  Measure();
  connection_ = doc_.Connect([this](int address, DocSignal signal) {
    OnObjectThread(this, [this, address, signal] { OnSignal(address, signal); });
  });
  On(Cmd::kCloseStatus, [this] {
    ActivityLog() << L"\n" << TimeStampText() << L" StatusView closure menu invocation";
    if (MdiChildFrame* frame = FrameOf(this)) frame->close();
  });
}

StsView::~StsView() = default;

void StsView::showEvent(QShowEvent* event) {
  ScrollView::showEvent(event);
  ShowFrameStatus(this, doc_, {});
  SetFrameTitle(this, ViewKind::Status);
}

void StsView::Measure() {
  const ViewFont font = doc_.Font(FontKind::Status);
  font_ = ViewQFont(font);
  textColour_ = RgbOfColorRef(font.colour_);
  layout_ = StsLayoutOf(MeasureFont(font_));
  widestStatus_ = 0;
}

void StsView::Refresh() {
  Measure();
  active_.clear();
  if (doc_.IsOpen())
    for (int address : doc_.Addresses())
      if (const Node* node = doc_.FindNode(address); node != nullptr && node->Opt().act_) active_.push_back(address);
  stale_ = false;
}

void StsView::OnSignal(int address, DocSignal signal) {
  const Node* node = address == 0 || !doc_.IsOpen() ? nullptr : doc_.FindNode(address);
  const std::wstring message =
      SignalMessage(ViewKind::Status, address, node != nullptr ? node->Opt().nm_ : std::wstring(), signal);
  const ViewReaction reaction = ReactionTo(ViewKind::Status, signal);
  if (reaction.retitle_) SetFrameTitle(this, ViewKind::Status);
  if (reaction.message_) ShowFrameStatus(this, doc_, message);
  if (reaction.remeasure_) stale_ = true;
  switch (RepaintFor(reaction, address)) {
    case Repaint::Row:
      if (stale_) {
        viewport()->update();
      } else if (const auto rect = StsRepaintRect(layout_, active_, address, widestStatus_)) {
        InvalidateUnits(ToUnits(*rect));
      }
      break;
    case Repaint::Whole:
    case Repaint::Band:
      stale_ = true;
      viewport()->update();
      break;
    case Repaint::None: break;
  }
}

QRect StsView::RowRectOnScreen(int address) const {
  const auto rect = StsRepaintRect(layout_, active_, address, widestStatus_);
  return rect ? ScreenMap().ToDeviceRect(ToUnits(*rect)).adjusted(-1, -1, 1, 1) : QRect();
}

void StsView::DrawHeader(QPainter& painter, int top) const {
  painter.setPen(ToQColor(textColour_));
  const auto header = StsHeader();
  for (std::size_t c = 0; c < header.size(); ++c)
    DrawTextUnits(painter, QPointF(layout_.anchors_[c], top), Q(header[c]));
}

void StsView::DrawRow(QPainter& painter, int address, int top) {
  const Node* node = doc_.FindNode(address);
  if (node == nullptr) return;
  const StsRow row = StsRowOf(address, *node, doc_.IntervalsAsDhms(), textColour_);
  for (std::size_t c = 0; c < row.texts_.size(); ++c) {
    painter.setPen(ToQColor(row.colours_[c]));
    DrawTextUnits(painter, QPointF(layout_.anchors_[c], top), Q(row.texts_[c]));
  }
  const int width = static_cast<int>(std::ceil(TextExtentUnits(font_, Q(row.texts_[3])).width()));
  widestStatus_ = std::max(widestStatus_, width);
}

void StsView::UpdateExtent() {
  const Extent extent = StsScrollExtent(layout_, active_.size(), widestStatus_);
  const QSizeF size(extent.width_, extent.height_);
  if (size != ContentSize()) SetContentSize(size);
}

void StsView::OnDraw(QPainter& painter, const UnitRect& clip) {
  if (stale_) Refresh();
  if (!doc_.IsOpen()) return;
  painter.setFont(font_);
  const auto [first, last] = TableRowsInClip(clip.top_, clip.bottom_, layout_.pitch_, static_cast<int>(active_.size()) + 1);
  for (int k = first; k <= last; ++k) {
    const int top = RowTop(k, layout_.pitch_);
    if (k == 0)
      DrawHeader(painter, top);
    else
      DrawRow(painter, active_[static_cast<std::size_t>(k - 1)], top);
  }
  UpdateExtent();
}

int StsView::PageCount(const QSizeF& pageUnits) {
  Refresh();
  // The content width needs every status text measured, not only the ones shown.
  for (int address : active_)
    if (const Node* node = doc_.FindNode(address)) {
      const StsRow row = StsRowOf(address, *node, doc_.IntervalsAsDhms(), textColour_);
      widestStatus_ = std::max(widestStatus_,
                               static_cast<int>(std::ceil(TextExtentUnits(font_, Q(row.texts_[3])).width())));
    }
  const Extent extent = StsScrollExtent(layout_, active_.size(), widestStatus_);
  return TablePrintOf(extent.width_, layout_.pitch_, active_.size(), static_cast<int>(pageUnits.width()),
                      static_cast<int>(pageUnits.height()))
      .pages_;
}

void StsView::PrintPage(QPainter& painter, const PageInfo& page) {
  const Extent extent = StsScrollExtent(layout_, active_.size(), widestStatus_);
  const int pageWidth = static_cast<int>(page.pageUnits_.width());
  const TablePrint print = TablePrintOf(extent.width_, layout_.pitch_, active_.size(), pageWidth,
                                        static_cast<int>(page.pageUnits_.height()));
  const int contentWidth = extent.width_ > 0 ? extent.width_ : pageWidth;
  const double scale = double(pageWidth) / contentWidth;
  painter.save();
  painter.scale(scale, scale);
  painter.setFont(font_);
  const PageFrame frame = PageFrameOf(PrintTitleToken(ViewKind::Status), contentWidth, print.pageHeight_,
                                      page.page_, page.pageCount_);
  DrawPageFrame(painter, frame, font_);
  DrawHeader(painter, PrintedRowTop(0, layout_.pitch_));
  const PageRange rows = PageRows(page.page_, print.rowsPerPage_, active_.size());
  for (std::size_t i = rows.first_; i < rows.end_; ++i)
    DrawRow(painter, active_[i], PrintedRowTop(static_cast<int>(i - rows.first_ + 1), layout_.pitch_));
  painter.restore();
}

QString StsView::PrintTitle() const { return Q(ViewTitle(ViewKind::Status, {})); }

}  // namespace Velmara
