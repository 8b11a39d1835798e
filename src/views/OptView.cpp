#include "views/OptView.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "document/VlxDoc.hpp"
#include "framework/MetricText.hpp"
#include "network/Node.hpp"
#include "views/PrintRules.hpp"
#include "views/SignalRules.hpp"
#include "views/StsViewRules.hpp"
#include "views/ViewFrame.hpp"

namespace Velmara {

OptView::OptView(VlxDoc& doc, QWidget* parent) : ScrollView(parent), doc_(doc) {
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  SetContentSize(QSizeF(1000, 1000));
  Refresh();
  connection_ = doc_.Connect([this](int address, DocSignal signal) {
    OnObjectThread(this, [this, address, signal] { OnSignal(address, signal); });
  });
}

OptView::~OptView() = default;

void OptView::showEvent(QShowEvent* event) {
  ScrollView::showEvent(event);
  ShowFrameStatus(this, doc_, {});
  SetFrameTitle(this, ViewKind::Options);
}

void OptView::Refresh() {
  const ViewFont font = doc_.Font(FontKind::Options);
  font_ = ViewQFont(font);
  textColour_ = RgbOfColorRef(font.colour_);
  measure_ = MeasureFont(font_);
  addresses_ = doc_.IsOpen() ? doc_.Addresses() : std::vector<int>();
  // Every column as wide as its widest text, so that long headers never run into the next.
  // Widths are remembered per text: the same few texts fill most cells, and this runs at
  // every paint.
  if (font_ != widthsFont_ || widths_.size() > 8192) {
    widths_.clear();
    widthsFont_ = font_;
  }
  std::array<int, kOptColumns> widest{};
  const auto widen = [&](const std::array<std::wstring, kOptColumns>& texts) {
    for (std::size_t c = 0; c < kOptColumns; ++c) {
      auto [it, fresh] = widths_.try_emplace(texts[c], 0);
      if (fresh) it->second = static_cast<int>(std::ceil(TextExtentUnits(font_, Q(texts[c])).width()));
      widest[c] = std::max(widest[c], it->second);
    }
  };
  widen(OptHeader());
  const OptDisplay display = Display();
  for (const int address : addresses_)
    if (const Node* node = doc_.FindNode(address)) widen(OptRowTexts(address, *node, display));
  layout_ = OptLayoutOf(measure_, widest);
}

OptDisplay OptView::Display() const {
  return OptDisplay{doc_.IntervalsAsDhms(), doc_.Graph().dteFmt_.v_.s_};
}

void OptView::OnSignal(int address, DocSignal signal) {
  const Node* node = address == 0 || !doc_.IsOpen() ? nullptr : doc_.FindNode(address);
  const std::wstring message =
      SignalMessage(ViewKind::Options, address, node != nullptr ? node->Opt().nm_ : std::wstring(), signal);
  const ViewReaction reaction = ReactionTo(ViewKind::Options, signal);
  if (reaction.retitle_) SetFrameTitle(this, ViewKind::Options);
  if (reaction.message_) ShowFrameStatus(this, doc_, message);
  if (reaction.repaint_ != Repaint::None) viewport()->update();
}

void OptView::DrawTexts(QPainter& painter, const std::array<std::wstring, kOptColumns>& texts, int top) const {
  for (std::size_t c = 0; c < kOptColumns; ++c)
    DrawTextUnits(painter, QPointF(layout_.anchors_[c], top), Q(texts[c]));
}

void OptView::DrawRow(QPainter& painter, int address, int top, const OptDisplay& display) const {
  if (const Node* node = doc_.FindNode(address)) DrawTexts(painter, OptRowTexts(address, *node, display), top);
}

void OptView::OnDraw(QPainter& painter, const UnitRect& clip) {
  Refresh();
  const Extent extent = OptScrollExtent(layout_, addresses_.size());
  if (QSizeF(extent.width_, extent.height_) != ContentSize()) SetContentSize(QSizeF(extent.width_, extent.height_));
  if (!doc_.IsOpen()) return;
  painter.setFont(font_);
  painter.setPen(ToQColor(textColour_));
  const OptDisplay display = Display();
  const auto [first, last] =
      TableRowsInClip(clip.top_, clip.bottom_, layout_.pitch_, static_cast<int>(addresses_.size()) + 1);
  for (int k = first; k <= last; ++k) {
    const int top = RowTop(k, layout_.pitch_);
    if (k == 0)
      DrawTexts(painter, OptHeader(), top);
    else
      DrawRow(painter, addresses_[static_cast<std::size_t>(k - 1)], top, display);
  }
}

int OptView::PageCount(const QSizeF& pageUnits) {
  Refresh();
  const Extent extent = OptScrollExtent(layout_, addresses_.size());
  return TablePrintOf(extent.width_, layout_.pitch_, addresses_.size(), static_cast<int>(pageUnits.width()),
                      static_cast<int>(pageUnits.height()))
      .pages_;
}

void OptView::PrintPage(QPainter& painter, const PageInfo& page) {
  const Extent extent = OptScrollExtent(layout_, addresses_.size());
  const int pageWidth = static_cast<int>(page.pageUnits_.width());
  const TablePrint print = TablePrintOf(extent.width_, layout_.pitch_, addresses_.size(), pageWidth,
                                        static_cast<int>(page.pageUnits_.height()));
  const int contentWidth = extent.width_ > 0 ? extent.width_ : pageWidth;
  painter.save();
  painter.scale(double(pageWidth) / contentWidth, double(pageWidth) / contentWidth);
  DrawPageFrame(painter,
                PageFrameOf(PrintTitleToken(ViewKind::Options), contentWidth, print.pageHeight_, page.page_,
                            page.pageCount_),
                font_);
  painter.setFont(font_);
  painter.setPen(ToQColor(textColour_));
  DrawTexts(painter, OptHeader(), PrintedRowTop(0, layout_.pitch_));
  const OptDisplay display = Display();
  const PageRange rows = PageRows(page.page_, print.rowsPerPage_, addresses_.size());
  for (std::size_t i = rows.first_; i < rows.end_; ++i)
    DrawRow(painter, addresses_[i], PrintedRowTop(static_cast<int>(i - rows.first_ + 1), layout_.pitch_), display);
  painter.restore();
}

QString OptView::PrintTitle() const { return Q(ViewTitle(ViewKind::Options, {})); }

}  // namespace Velmara
