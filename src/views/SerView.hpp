#pragma once
// The serial troubleshooting view: the document's ring of serial text lines, the newest
// kept in sight while the view shows the bottom; a growth moves the pixels already drawn by
// whole rows and draws only the new lines. Its context menu can show beside each raw record
// line what the records mean, clear the text and save it to a text file.

#include <QFont>

#include <cstdint>
#include <string>

#ifndef Q_MOC_RUN
#include <boost/signals2/connection.hpp>
#endif

#include "network/DocSignal.hpp"
#include "framework/ScrollView.hpp"
#include "views/SerViewRules.hpp"
#include "views/ViewBasics.hpp"

namespace Velmara {

class VlxDoc;

class SerView : public ScrollView {
  Q_OBJECT

 public:
  explicit SerView(VlxDoc& doc, QWidget* parent = nullptr);
  ~SerView() override;

  void OnSignal(int address, DocSignal signal);

  // Empties the document's serial text, so every serial view of the document starts blank.
  void ClearLines();
  // Writes the lines held to a text file, replacing it whole or not at all; false with the
  // reason in `error`.
  bool SaveLines(const QString& path, std::string* error = nullptr) const;
  // Asks for the file, saves, and says so when it fails.
  void SaveLinesAs();

  // The decoded trace beside each line holding records; off at first.
  void SetTraceShown(bool shown);
  bool TraceShown() const { return trace_; }
  const SerCursor& Cursor() const { return cursor_; }
  // The rows on screen, whole pixels apart.
  SerRowGrid ScreenGrid() const;
  // The ring lines the viewport shows now.
  SerRows VisibleRows() const;

  void OnDraw(QPainter& painter, const UnitRect& clip) override;
  int PageCount(const QSizeF& pageUnits) override;
  void PrintPage(QPainter& painter, const PageInfo& page) override;
  QString PrintTitle() const override;
  QString PrintFolder() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Measure();
  void Grow(DocSignal signal);
  void Restart();  // after the text was cleared
  void ShowNewest();
  // Widens the drawing for the ring lines `rows` when one is wider than any before.
  void Widen(SerRows rows);
  // Measures every line held again from nothing: a new font, trace or text.
  void MeasureLines();
  void UpdateExtent();
  // Draws line `index` of the ring with its top at y.
  void DrawLine(QPainter& painter, std::size_t index, double top) const;

  VlxDoc& doc_;
  QFont font_;
  QFont traceFont_;
  int lineHeight_ = 40;
  SerCursor cursor_;
  std::uint64_t started_ = 0;  // lines the ring had started at the last update
  int widest_ = 0;  // of the lines measured, 0.1 mm
  bool trace_ = false;
  bool growing_ = false;  // the growth moves the drawn pixels itself, not the scroll bar
  boost::signals2::scoped_connection connection_;
};

}  // namespace Velmara
