/*
 * Shows a table of every instrument's option texts. Refresh does the work: when the whole view is
 * stale it rebuilds the font, the header and the row list; it then computes only the rows marked
 * stale, widens each column to its widest text and resizes the scroll content. OnSignal marks one
 * row or the whole view stale, according to the signal, and calls Refresh. It repaints when
 * Refresh reports a change or the reaction asks for one. OnDraw and PrintPage only draw the texts
 * Refresh left behind, and the printing methods call Refresh first so they never print stale
 * texts.
 */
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
  // This size holds only until the Refresh below, which sets the table's extent whenever it
  // differs.
  SetContentSize(QSizeF(1000, 1000));
  Refresh();
  // connection_ is a scoped connection, so destroying the view disconnects this handler.
  connection_ = doc_.Connect([this](int address, DocSignal signal) {
    OnObjectThread(this, [this, address, signal] { OnSignal(address, signal); });
  });
}

OptView::~OptView() = default;

void OptView::showEvent(QShowEvent* event) {
  ScrollView::showEvent(event);
  // An empty message clears the status each time the view is shown.
  ShowFrameStatus(this, doc_, {});
  SetFrameTitle(this, ViewKind::Options);
}

bool OptView::Refresh() {
  if (stale_) {
    display_ = Display();
    const ViewFont font = doc_.Font(FontKind::Options);
    const QFont qfont = ViewQFont(font);
    // Cached widths belong to the old font, so a font change empties the cache. The comparison
    // must come before font_ is overwritten.
    if (qfont != font_) widths_.clear();
    font_ = qfont;
    textColour_ = RgbOfColorRef(font.colour_);
    measure_ = MeasureFont(font_);
    const auto header = OptHeader();
    for (std::size_t c = 0; c < kOptColumns; ++c) {
      header_[c] = Q(header[c]);
      headerWidths_[c] = Width(header[c]);
    }
    rows_.clear();
    // Every new row starts stale, so the loop below computes all of them. A closed document leaves
    // the table with no rows.
    if (doc_.IsOpen())
      for (const int address : doc_.Addresses()) rows_.push_back(Row{address, true, {}, {}});
  }
  // A whole-view refresh counts as a change even with no rows, so layout and extent still follow
  // an emptied table.
  bool changed = stale_;
  for (Row& row : rows_)
    if (row.stale_) {
      Compute(row);
      changed = true;
    }
  stale_ = false;
  // Nothing changed means the layout and extent are still right. The false result lets OnSignal
  // skip the repaint.
  if (!changed) return false;
  // Every column as wide as its widest text, so that long headers never run into the next.
  std::array<int, kOptColumns> widest = headerWidths_;
  for (const Row& row : rows_)
    for (std::size_t c = 0; c < kOptColumns; ++c) widest[c] = std::max(widest[c], row.widths_[c]);
  layout_ = OptLayoutOf(measure_, widest);
  const Extent extent = OptScrollExtent(layout_, rows_.size());
  const QSizeF size(extent.width_, extent.height_);
  if (size != ContentSize()) SetContentSize(size);
  return true;
}

void OptView::Compute(Row& row) {
  // The row is marked fresh before its texts are built, and rowsComputed_ counts every call,
  // including an address the document no longer finds.
  row.stale_ = false;
  ++rowsComputed_;
  const Node* node = doc_.FindNode(row.address_);
  // A missing node gives blank texts and zero widths, so the row draws empty and widens no column.
  if (node == nullptr) {
    row.texts_ = {};
    row.widths_ = {};
    return;
  }
  const auto texts = OptRowTexts(row.address_, *node, display_);
  for (std::size_t c = 0; c < kOptColumns; ++c) {
    row.texts_[c] = Q(texts[c]);
    row.widths_[c] = Width(texts[c]);
  }
}

// Widths are remembered per text: the same few texts fill most cells.
int OptView::Width(const std::wstring& text) {
  // Past 8192 entries the whole cache is dropped rather than trimmed; widths are then measured
  // again on demand.
  if (widths_.size() > 8192) widths_.clear();
  auto [it, fresh] = widths_.try_emplace(text, 0);
  // Rounding up keeps a column from ever being narrower than its text.
  if (fresh) it->second = static_cast<int>(std::ceil(TextExtentUnits(font_, Q(text)).width()));
  return it->second;
}

OptDisplay OptView::Display() const {
  return OptDisplay{doc_.IntervalsAsDhms(), doc_.Graph().dteFmt_.v_.s_};
}

void OptView::OnSignal(int address, DocSignal signal) {
  // Address 0 or a closed document gives no node, and the message then carries an empty name.
  const Node* node = address == 0 || !doc_.IsOpen() ? nullptr : doc_.FindNode(address);
  const std::wstring message =
      SignalMessage(ViewKind::Options, address, node != nullptr ? node->Opt().nm_ : std::wstring(), signal);
  const ViewReaction reaction = ReactionTo(ViewKind::Options, signal);
  if (reaction.retitle_) SetFrameTitle(this, ViewKind::Options);
  if (reaction.message_) ShowFrameStatus(this, doc_, message);
  switch (OptStaleFor(signal, address)) {
    case OptStale::Row: {
      const auto row =
          std::find_if(rows_.begin(), rows_.end(), [address](const Row& r) { return r.address_ == address; });
      if (row != rows_.end())
        row->stale_ = true;
      else
        stale_ = true;  // an instrument this view has not met yet
      break;
    }
    case OptStale::All: stale_ = true; break;
    case OptStale::Nothing: break;
  }
  // The date format comes with the graph options, most of which leave this view alone.
  if (signal == DocSignal::GraphicOption && Display() != display_) stale_ = true;
  // Refresh runs even when nothing was marked, since rows may still be stale. Example: a Row
  // signal for a known address recomputes only that one row.
  if (Refresh() || reaction.repaint_ != Repaint::None) viewport()->update();
}

void OptView::DrawTexts(QPainter& painter, const std::array<QString, kOptColumns>& texts, int top) const {
  for (std::size_t c = 0; c < kOptColumns; ++c) DrawTextUnits(painter, QPointF(layout_.anchors_[c], top), texts[c]);
}

void OptView::OnDraw(QPainter& painter, const UnitRect& clip) {
  if (!doc_.IsOpen()) return;
  painter.setFont(font_);
  painter.setPen(ToQColor(textColour_));
  // The header counts as table row 0, so 3 instruments give rows 0 to 3 and row k draws rows_[k -
  // 1].
  const auto [first, last] =
      TableRowsInClip(clip.top_, clip.bottom_, layout_.pitch_, static_cast<int>(rows_.size()) + 1);
  for (int k = first; k <= last; ++k)
    DrawTexts(painter, k == 0 ? header_ : rows_[static_cast<std::size_t>(k - 1)].texts_, RowTop(k, layout_.pitch_));
}

int OptView::PageCount(const QSizeF& pageUnits) {
  Refresh();
  const Extent extent = OptScrollExtent(layout_, rows_.size());
  return TablePrintOf(extent.width_, layout_.pitch_, rows_.size(), static_cast<int>(pageUnits.width()),
                      static_cast<int>(pageUnits.height()))
      .pages_;
}

void OptView::PrintPage(QPainter& painter, const PageInfo& page) {
  Refresh();
  const Extent extent = OptScrollExtent(layout_, rows_.size());
  const int pageWidth = static_cast<int>(page.pageUnits_.width());
  const TablePrint print = TablePrintOf(extent.width_, layout_.pitch_, rows_.size(), pageWidth,
                                        static_cast<int>(page.pageUnits_.height()));
  // A zero extent width falls back to the page width, which keeps the scale at 1 and avoids
  // dividing by zero.
  const int contentWidth = extent.width_ > 0 ? extent.width_ : pageWidth;
  painter.save();
  // Both axes shrink by the same factor so the table's full width fits the page. Example: content
  // 4100 wide on a 2000-wide page gives 0.49.
  painter.scale(double(pageWidth) / contentWidth, double(pageWidth) / contentWidth);
  DrawPageFrame(painter,
                PageFrameOf(PrintTitleToken(ViewKind::Options), contentWidth, print.pageHeight_, page.page_,
                            page.pageCount_),
                font_);
  painter.setFont(font_);
  painter.setPen(ToQColor(textColour_));
  // Every page repeats the header in printed row 0, so each page's instrument rows start at
  // printed row 1.
  DrawTexts(painter, header_, PrintedRowTop(0, layout_.pitch_));
  const PageRange rows = PageRows(page.page_, print.rowsPerPage_, rows_.size());
  for (std::size_t i = rows.first_; i < rows.end_; ++i)
    DrawTexts(painter, rows_[i].texts_, PrintedRowTop(static_cast<int>(i - rows.first_ + 1), layout_.pitch_));
  painter.restore();
}

QString OptView::PrintTitle() const { return FramePrintTitle(this, ViewKind::Options); }

QString OptView::PrintFolder() const { return Q(PrintFolderOf(doc_.PathName())); }

}  // namespace Velmara
