/*
 * Draws the document's serial text lines one per row, on a pixel grid taken from SerViewRules, and
 * keeps the newest line in sight while the view is at the bottom. Document signals arrive through
 * OnSignal on the view's own thread. OnSignal chooses between remeasuring, Restart after the text
 * shrank, Grow after lines were appended, and a plain repaint. Grow and UpdateExtent share
 * widest_, cursor_ and started_, which must follow the document's text, or the extent and the
 * repainted band go wrong. The view also prints its lines page by page, and its context menu
 * toggles the decoded trace, clears the text and saves it.
 */
#include "views/SerView.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "base/AtomicFile.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/VlxDoc.hpp"
#include "framework/Beep.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/MetricText.hpp"
#include "framework/Modal.hpp"
#include "network/Node.hpp"
#include "views/PrintRules.hpp"
#include "views/SerTrace.hpp"
#include "views/SignalRules.hpp"
#include "views/ViewFrame.hpp"

namespace Velmara {

namespace {

const QColor kTraceColour(0, 0, 160);

}  // namespace

// started_ is kept so that the next Grow can count the lines started since then. The document's
// callback may come from another thread, so it is passed on to the view's own thread before
// OnSignal runs. The scoped connection ends the callback when the view is destroyed.
SerView::SerView(VlxDoc& doc, QWidget* parent) : ScrollView(parent), doc_(doc) {
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  Measure();
  if (doc_.IsOpen()) {
    cursor_ = SerCursorOf(doc_.SerialLines().Size());
    started_ = doc_.SerialLines().Started();
  }
  MeasureLines();
  UpdateExtent();
  connection_ = doc_.Connect([this](int address, DocSignal signal) {
    OnObjectThread(this, [this, address, signal] { OnSignal(address, signal); });
  });
}

SerView::~SerView() = default;

// A view shown afresh opens at the newest line.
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
void SerView::scrollContentsBy(int dx, int dy) {
  // While Grow sets the scroll bar, growing_ stops Qt's own pixel move; Grow then moves the pixels
  // by repaint.scroll_, which also counts the rows that were dropped.
  if (!growing_) viewport()->scroll(dx, dy);
}

SerRowGrid SerView::ScreenGrid() const {
  return SerScreenGrid(lineHeight_, viewport()->logicalDpiY(), viewport()->devicePixelRatioF());
}

void SerView::Measure() {
  font_ = ViewQFont(doc_.Font(FontKind::Status));
  traceFont_ = font_;
  traceFont_.setItalic(true);
  // At least one, so that the screen grid's pitch is never zero.
  lineHeight_ = std::max(1, MeasureFont(font_).xgyHeight_);
}

void SerView::OnSignal(int address, DocSignal signal) {
  // Address 0 is looked up as no node.
  const Node* node = address == 0 || !doc_.IsOpen() ? nullptr : doc_.FindNode(address);
  const std::wstring message =
      SignalMessage(ViewKind::Serial, address, node != nullptr ? node->Opt().nm_ : std::wstring(), signal);
  const ViewReaction reaction = ReactionTo(ViewKind::Serial, signal);
  if (reaction.retitle_) SetFrameTitle(this, ViewKind::Serial);
  if (reaction.message_) ShowFrameStatus(this, doc_, message);
  // The new font and line widths must be in place before the cursor and the extent below use them.
  if (reaction.remeasure_) {
    Measure();
    MeasureLines();
    UpdateExtent();
  }
  if (reaction.serialRestart_ && doc_.IsOpen()) cursor_ = SerRestart(cursor_, doc_.SerialLines().Size());
  // A ring holding fewer lines than the view knew was cleared or replaced, so the view starts
  // again instead of growing.
  if (reaction.serialGrowth_ && doc_.IsOpen() && doc_.SerialLines().Size() < cursor_.known_) {
    Restart();
  } else if (reaction.serialGrowth_) {
    Grow(signal);
  } else if (reaction.repaint_ != Repaint::None) {
    UpdateExtent();
    viewport()->update();
  }
}

void SerView::Restart() {
  cursor_ = SerCursorOf(doc_.SerialLines().Size());
  started_ = doc_.SerialLines().Started();
  MeasureLines();
  UpdateExtent();
  viewport()->update();
}

void SerView::ClearLines() { doc_.ClearSerialLines(); }

// With no document open, this writes an empty file.
bool SerView::SaveLines(const QString& path, std::string* error) const {
  const std::string bytes = doc_.IsOpen() ? SerialFileText(doc_.SerialLines()) : std::string();
  return WriteFileAtomically(std::filesystem::path(path.toStdWString()), bytes, error);
}

void SerView::SaveLinesAs() {
  if (!doc_.IsOpen()) return;
  FileRequest request;
  request.mode_ = FileRequest::Mode::Save;
  request.title_ = Q(PlainMenuText(Translate(CTW_Serial_Save)));
  request.filters_ = Q(Translate(CTW_Text_Files)) + QStringLiteral(" (*.txt)");
  request.proposed_ = QString::fromStdWString((doc_.Folder() / SerialFileName(std::time(nullptr))).wstring());
  request.suffix_ = QStringLiteral("txt");
  const QString path = ChooseFile(this, request);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  std::string error;
  if (SaveLines(path, &error)) return;
  Beep(BeepKind::Error);
  ShowMessage(this, Q(Translate(CTW_Serial_Save_Failed)) + QStringLiteral("\n") + path + QStringLiteral("\n") +
                        QString::fromStdString(error),
              MessageIcon::Stop);
}

void SerView::Grow(DocSignal signal) {
  if (!doc_.IsOpen()) return;
  const SerialText& text = doc_.SerialLines();
  // The ring's started count only rises, so the difference is the number of lines begun since the
  // last update, 0 when only the last line grew.
  const auto newLines = static_cast<std::size_t>(text.Started() - started_);
  started_ = text.Started();
  const SerGrowth growth = SerOnGrowth(cursor_, signal, text.Size(), newLines);
  cursor_ = growth.cursor_;
  QScrollBar* bar = verticalScrollBar();
  // The scroll state is captured before the extent changes; maxAfter_ is filled in once
  // UpdateExtent has run.
  SerAppendView seen{ScreenGrid(), viewport()->height(), bar->value(), bar->maximum(), 0, growth.dropped_,
                     growth.fresh_};
  const int across = horizontalScrollBar()->value();
  const QSize size = viewport()->size();
  growing_ = true;
  Widen(growth.fresh_);
  UpdateExtent();
  seen.maxAfter_ = bar->maximum();
  const SerAppendRepaint repaint = SerAppendRepaintOf(seen);
  bar->setValue(repaint.offset_);
  growing_ = false;
  // A change in the viewport's size or horizontal position, or a scroll value clamped elsewhere,
  // means the pixel move would not match, so the whole viewport is drawn.
  if (bar->value() != repaint.offset_ || horizontalScrollBar()->value() != across || viewport()->size() != size) {
    viewport()->update();  // a scroll bar came, went or would not go where the rows went
    return;
  }
  if (repaint.scroll_ != 0) viewport()->scroll(0, repaint.scroll_);
  if (repaint.bottom_ > repaint.top_)
    viewport()->update(QRect(0, repaint.top_, viewport()->width(), repaint.bottom_ - repaint.top_));
}

// widest_ only ever rises here; MeasureLines resets it when lines may have narrowed.
void SerView::Widen(SerRows rows) {
  if (!doc_.IsOpen()) return;
  const auto width = [this](const std::wstring& text, bool trace) {
    return TextExtentUnits(trace ? traceFont_ : font_, Q(text)).width();
  };
  widest_ = std::max(widest_, SerWidestLine(doc_.SerialLines(), rows, trace_, width));
}

void SerView::MeasureLines() {
  widest_ = 0;
  if (doc_.IsOpen()) Widen({0, doc_.SerialLines().Size()});
}

// The width is in drawing units (0.1 mm). The height is the pixel grid's height turned into units,
// so that rows stay whole pixels apart when scrolled.
void SerView::UpdateExtent() {
  const std::size_t held = doc_.IsOpen() ? doc_.SerialLines().Size() : 0;
  const int dpiY = viewport()->logicalDpiY();
  const QSizeF size(SerDrawingWidth(widest_), PixelsToUnits(SerGridHeight(ScreenGrid(), held), dpiY));
  // Whoever changes what the rows show repaints it; a new extent alone changes no pixel.
  if (size != ContentSize()) ResizeContent(size);
}

void SerView::ShowNewest() {
  QScrollBar* bar = verticalScrollBar();
  if (bar->value() != bar->maximum()) bar->setValue(bar->maximum());
}

SerRows SerView::VisibleRows() const {
  const std::size_t held = doc_.IsOpen() ? doc_.SerialLines().Size() : 0;
  return SerVisibleRows(ScreenGrid(), verticalScrollBar()->value(), viewport()->height(), held);
}

void SerView::SetTraceShown(bool shown) {
  if (trace_ == shown) return;
  trace_ = shown;
  MeasureLines();
  UpdateExtent();
  viewport()->update();
}

// The trace starts at the raw text's width plus kSerTraceGap, the same sum SerWidestLine measures.
// If the two differ, the extent clips traces. save and restore return the pen and font for the
// next line.
void SerView::DrawLine(QPainter& painter, std::size_t index, double top) const {
  const std::wstring& line = doc_.SerialLines().Line(index);
  const QString raw = Q(line);
  painter.setFont(font_);
  DrawTextUnits(painter, QPointF(kSerLeftMargin, top), raw);
  if (!trace_) return;
  const std::wstring decoded = TraceText(DecodeTraceLine(line));
  if (decoded.empty()) return;
  painter.save();
  painter.setFont(traceFont_);
  painter.setPen(kTraceColour);
  DrawTextUnits(painter, QPointF(kSerLeftMargin + TextExtentUnits(font_, raw).width() + kSerTraceGap, top),
                Q(decoded));
  painter.restore();
}

// The drawing's y is the negative of the pixel y down from the top, so the clip's top is negated
// to get the scroll offset, and row tops are negated back.
void SerView::OnDraw(QPainter& painter, const UnitRect& clip) {
  if (!doc_.IsOpen()) return;
  const std::size_t held = doc_.SerialLines().Size();
  if (held == 0) return;
  painter.setPen(Qt::black);
  const double dpiY = viewport()->logicalDpiY();
  const SerRowGrid screen = ScreenGrid();
  const int offset = static_cast<int>(std::floor(UnitsToPixels(-clip.top_, dpiY)));
  const int height = static_cast<int>(std::ceil(UnitsToPixels(clip.top_ - clip.bottom_, dpiY)));
  SerRows rows = SerVisibleRows(screen, offset, height, held);
  // A neighbour's glyphs may reach into the clip: draw them too, as a full repaint would.
  rows.first_ = rows.first_ > 0 ? rows.first_ - 1 : 0;
  rows.end_ = std::min(held, rows.end_ + 1);
  for (std::size_t r = rows.first_; r < rows.end_; ++r)
    DrawLine(painter, r, -PixelsToUnits(SerRowTop(screen, r), dpiY));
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
  // The font is capped below the printed line pitch, so that printed lines do not overlap.
  font.setPixelSize(std::min(font.pixelSize(), kSerialPrintLinePitch * 10 / 11));
  DrawPageFrame(painter,
                PageFrameOf(PrintTitleToken(ViewKind::Serial), static_cast<int>(page.pageUnits_.width()),
                            pageHeight, page.page_, page.pageCount_),
                font);
  painter.setPen(Qt::black);
  painter.setFont(font);
  // Each page restarts the line tops at 0, counted from its own first line.
  const PageRange rows = PageRows(page.page_, print.linesPerPage_, held);
  for (std::size_t i = rows.first_; i < rows.end_; ++i)
    DrawTextUnits(painter, QPointF(0, PrintedSerialLineTop(static_cast<int>(i - rows.first_))),
                  Q(doc_.SerialLines().Line(i)));
}

QString SerView::PrintTitle() const { return FramePrintTitle(this, ViewKind::Serial); }

QString SerView::PrintFolder() const { return Q(PrintFolderOf(doc_.PathName())); }

void SerView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* trace = menu.addAction(Q(Translate(CTW_Decoded_Trace)));
  trace->setCheckable(true);
  trace->setChecked(trace_);
  menu.addSeparator();
  // Clear and save are disabled when no line is held. A dismissed menu returns no action, which
  // matches none of the three.
  const bool any = doc_.IsOpen() && doc_.SerialLines().Size() > 0;
  QAction* clear = menu.addAction(Q(Translate(CTW_Serial_Clear)));
  clear->setEnabled(any);
  QAction* save = menu.addAction(Q(Translate(CTW_Serial_Save)));
  save->setEnabled(any);
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == trace) SetTraceShown(!trace_);
  if (chosen == clear) ClearLines();
  if (chosen == save) SaveLinesAs();
}

}  // namespace Velmara
