#pragma once
// The options view: every instrument with its polling, registration, plot, print and
// lost-link options and the next due times. Every repaint draws it whole, from texts and an
// extent brought up to date when the document's signals arrive, never while painting.

#include <QFont>
#include <QString>

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#ifndef Q_MOC_RUN
#include <boost/signals2/connection.hpp>
#endif

#include "network/DocSignal.hpp"
#include "framework/ScrollView.hpp"
#include "views/OptViewRules.hpp"
#include "views/ViewBasics.hpp"

namespace Velmara {

class VlxDoc;

class OptView : public ScrollView {
  Q_OBJECT

 public:
  explicit OptView(VlxDoc& doc, QWidget* parent = nullptr);
  ~OptView() override;

  void OnSignal(int address, DocSignal signal);

  void OnDraw(QPainter& painter, const UnitRect& clip) override;
  int PageCount(const QSizeF& pageUnits) override;
  void PrintPage(QPainter& painter, const PageInfo& page) override;
  QString PrintTitle() const override;
  QString PrintFolder() const override;

  // Rows whose texts were computed since the view was made.
  std::size_t RowsComputed() const { return rowsComputed_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // One instrument's texts as drawn, and their widths in 0.1 mm.
  struct Row {
    int address_ = 0;
    bool stale_ = true;
    std::array<QString, kOptColumns> texts_;
    std::array<int, kOptColumns> widths_{};
  };

  // Computes what is stale: the rows, the layout, the extent; true when anything changed.
  bool Refresh();
  void Compute(Row& row);
  int Width(const std::wstring& text);
  void DrawTexts(QPainter& painter, const std::array<QString, kOptColumns>& texts, int top) const;
  OptDisplay Display() const;

  VlxDoc& doc_;
  QFont font_;
  Rgb textColour_;
  TextMeasure measure_;
  OptLayout layout_;
  OptDisplay display_;
  bool stale_ = true;  // font, header, instruments and every row
  std::array<QString, kOptColumns> header_;
  std::array<int, kOptColumns> headerWidths_{};
  std::vector<Row> rows_;  // in address order
  std::size_t rowsComputed_ = 0;
  std::unordered_map<std::wstring, int> widths_;  // text widths in 0.1 mm for font_
  boost::signals2::scoped_connection connection_;
};

}  // namespace Velmara
