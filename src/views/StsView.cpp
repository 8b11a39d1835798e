/*
 * Shows one table row per active instrument and keeps it current as document signals arrive.
 * Refresh rebuilds the active addresses, the per-row texts and widths, the column layout and the
 * scroll extent. OnSignal then chooses between invalidating one row and updating the whole
 * viewport. Painting and printing only draw the cached header_ and rows_, which stay parallel to
 * active_. A double-click on a row emits ProgramFormWanted with that row's address.
 */
#include "views/StsView.hpp"

#include <QMouseEvent>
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

// Widens an integer rectangle in 0.1 mm units to the floating UnitRect that the scroll view maps
// and invalidates.
UnitRect ToUnits(const RectL& r) {
  return UnitRect{double(r.left_), double(r.top_), double(r.right_), double(r.bottom_)};
}

}  // namespace

StsView::StsView(VlxDoc& doc, QWidget* parent) : ScrollView(parent), doc_(doc) {
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // A provisional size; Refresh just below sets the real extent when it differs.
  SetContentSize(QSizeF(1000, 1000));
  Refresh(true);
  // Signals go through OnObjectThread instead of being handled in the callback. The scoped
  // connection disconnects when the view is destroyed, so the lambda cannot outlive this view.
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
  measure_ = MeasureFont(font_);
  // Header texts and widths are redone with each font, so a font change also respaces the columns
  // by the header.
  const auto header = StsHeader();
  for (std::size_t c = 0; c < header.size(); ++c) {
    header_[c] = Q(header[c]);
    headerWidths_[c] = Width(header_[c]);
  }
}

int StsView::Width(const QString& text) const {
  // Rounded up, so 123.2 units counts as 124 and a text never gets less room than its extent.
  return static_cast<int>(std::ceil(TextExtentUnits(font_, text).width()));
}

void StsView::Compute(std::size_t index) {
  Row& row = rows_[index];
  const Node* node = doc_.FindNode(active_[index]);
  // An address without a node keeps its row unchanged; after Refresh(true) that row is empty, with
  // zero widths.
  if (node == nullptr) return;
  row.row_ = StsRowOf(active_[index], *node, doc_.IntervalsAsDhms(), textColour_);
  for (std::size_t c = 0; c < row.texts_.size(); ++c) {
    row.texts_[c] = Q(row.row_.texts_[c]);
    row.widths_[c] = Width(row.texts_[c]);
  }
}

bool StsView::Refresh(bool all, int address) {
  if (all) {
    Measure();
    active_.clear();
    // A closed document leaves only the header.
    if (doc_.IsOpen())
      for (int a : doc_.Addresses())
        if (const Node* node = doc_.FindNode(a); node != nullptr && node->Opt().act_) active_.push_back(a);
    rows_.assign(active_.size(), Row{});
    for (std::size_t i = 0; i < rows_.size(); ++i) Compute(i);
    // The widest status text resets only on a full refresh. Single-row refreshes can widen it but
    // never narrow it.
    widestStatus_ = 0;
  } else if (const std::size_t row = StsRowNumber(active_, address); row != 0) {
    Compute(row - 1);
  }
  // Widths start from the header, so an empty table still spaces its columns by the header texts.
  std::array<int, 4> widest = headerWidths_;
  for (const Row& row : rows_)
    for (std::size_t c = 0; c < widest.size(); ++c) widest[c] = std::max(widest[c], row.widths_[c]);
  // The status column is the last: its width makes the extent, never the anchors.
  widestStatus_ = std::max(widestStatus_, widest[3]);
  widest[3] = 0;
  const StsLayout before = layout_;
  layout_ = StsLayoutOf(measure_, widest);
  UpdateExtent();
  // Comparing with the old layout tells OnSignal whether other rows shifted.
  return layout_ != before;
}

void StsView::OnSignal(int address, DocSignal signal) {
  // Address 0 and a closed document have no node, so the message carries no name.
  const Node* node = address == 0 || !doc_.IsOpen() ? nullptr : doc_.FindNode(address);
  const std::wstring message =
      SignalMessage(ViewKind::Status, address, node != nullptr ? node->Opt().nm_ : std::wstring(), signal);
  const ViewReaction reaction = ReactionTo(ViewKind::Status, signal);
  if (reaction.retitle_) SetFrameTitle(this, ViewKind::Status);
  if (reaction.message_) ShowFrameStatus(this, doc_, message);
  switch (RepaintFor(reaction, address)) {
    case Repaint::Row: {
      // Kept from before Refresh so that a wider status column can be detected.
      const int widest = widestStatus_;
      const bool moved = Refresh(reaction.remeasure_, address);
      const auto rect = StsRepaintRect(layout_, active_, address, widestStatus_);
      // One row suffices only when nothing else changed. Moved anchors, a remeasure, a wider
      // status column or an address without a row all update the whole viewport.
      if (moved || reaction.remeasure_ || widest != widestStatus_ || !rect)
        viewport()->update();
      else
        InvalidateUnits(ToUnits(*rect));
      break;
    }
    case Repaint::Whole:
    // A band repaint has no meaning in this table and is handled as a full refresh.
    case Repaint::Band:
      Refresh(true);
      viewport()->update();
      break;
    case Repaint::None: break;
  }
}

QRect StsView::RowRectOnScreen(int address) const {
  const auto rect = StsRepaintRect(layout_, active_, address, widestStatus_);
  // The mapped rectangle is grown by one device pixel on each side; an address without a row gives
  // an empty QRect.
  return rect ? ScreenMap().ToDeviceRect(ToUnits(*rect)).adjusted(-1, -1, 1, 1) : QRect();
}

int StsView::AddressAt(const QPoint& viewportPoint) const {
  const QPointF units = ScreenMap().ToUnits(QPointF(viewportPoint));
  const std::size_t row = StsRowAt(layout_, active_.size(), units.y());
  // Row numbers start at 1, so row k is active_[k-1]; the header and the space below the rows give
  // 0.
  return row == 0 ? 0 : active_[row - 1];
}

const StsRow* StsView::ShownRow(int address) const {
  const std::size_t row = StsRowNumber(active_, address);
  return row == 0 ? nullptr : &rows_[row - 1].row_;
}

void StsView::mouseDoubleClickEvent(QMouseEvent* event) {
  const int address = AddressAt(event->position().toPoint());
  // A double-click on the header or below the rows goes to the scroll view.
  if (address == 0) {
    ScrollView::mouseDoubleClickEvent(event);
    return;
  }
  event->accept();
  Q_EMIT ProgramFormWanted(address);
}

void StsView::DrawTexts(QPainter& painter, const std::array<QString, 4>& texts, const std::array<Rgb, 4>& colours,
                        int top) const {
  for (std::size_t c = 0; c < texts.size(); ++c) {
    painter.setPen(ToQColor(colours[c]));
    DrawTextUnits(painter, QPointF(layout_.anchors_[c], top), texts[c]);
  }
}

void StsView::UpdateExtent() {
  const Extent extent = StsScrollExtent(layout_, active_.size(), widestStatus_);
  const QSizeF size(extent.width_, extent.height_);
  if (size != ContentSize()) SetContentSize(size);
}

void StsView::OnDraw(QPainter& painter, const UnitRect& clip) {
  if (!doc_.IsOpen()) return;
  painter.setFont(font_);
  // Row index 0 is the header, so there is one row more than active_, and k-1 indexes rows_.
  const auto [first, last] = TableRowsInClip(clip.top_, clip.bottom_, layout_.pitch_, static_cast<int>(active_.size()) + 1);
  const std::array<Rgb, 4> headerColours{textColour_, textColour_, textColour_, textColour_};
  for (int k = first; k <= last; ++k) {
    const int top = RowTop(k, layout_.pitch_);
    if (k == 0) {
      DrawTexts(painter, header_, headerColours, top);
    } else {
      const Row& row = rows_[static_cast<std::size_t>(k - 1)];
      DrawTexts(painter, row.texts_, row.row_.colours_, top);
    }
  }
}

int StsView::PageCount(const QSizeF& pageUnits) {
  const Extent extent = StsScrollExtent(layout_, active_.size(), widestStatus_);
  // Uses the same extent, pitch and page size as PrintPage, so the count matches the pages
  // printed.
  return TablePrintOf(extent.width_, layout_.pitch_, active_.size(), static_cast<int>(pageUnits.width()),
                      static_cast<int>(pageUnits.height()))
      .pages_;
}

void StsView::PrintPage(QPainter& painter, const PageInfo& page) {
  const Extent extent = StsScrollExtent(layout_, active_.size(), widestStatus_);
  const int pageWidth = static_cast<int>(page.pageUnits_.width());
  const TablePrint print = TablePrintOf(extent.width_, layout_.pitch_, active_.size(), pageWidth,
                                        static_cast<int>(page.pageUnits_.height()));
  // With no extent the page width is used, so the scale is 1 instead of a division by zero. For
  // example, 2000 units of content on a 1900-unit page scale by 0.95.
  const int contentWidth = extent.width_ > 0 ? extent.width_ : pageWidth;
  const double scale = double(pageWidth) / contentWidth;
  painter.save();
  painter.scale(scale, scale);
  painter.setFont(font_);
  const PageFrame frame = PageFrameOf(PrintTitleToken(ViewKind::Status), contentWidth, print.pageHeight_,
                                      page.page_, page.pageCount_);
  DrawPageFrame(painter, frame, font_);
  // Set again after the page frame, so the table is drawn in the view's font.
  painter.setFont(font_);
  DrawTexts(painter, header_, {textColour_, textColour_, textColour_, textColour_},
            PrintedRowTop(0, layout_.pitch_));
  const PageRange rows = PageRows(page.page_, print.rowsPerPage_, active_.size());
  // Rows are renumbered from 1 on each page, below the repeated header. A page starting at
  // rows_[40] prints that row at row 1.
  for (std::size_t i = rows.first_; i < rows.end_; ++i)
    DrawTexts(painter, rows_[i].texts_, rows_[i].row_.colours_,
              PrintedRowTop(static_cast<int>(i - rows.first_ + 1), layout_.pitch_));
  painter.restore();
}

QString StsView::PrintTitle() const { return FramePrintTitle(this, ViewKind::Status); }

QString StsView::PrintFolder() const { return Q(PrintFolderOf(doc_.PathName())); }

}  // namespace Velmara
