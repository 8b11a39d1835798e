#pragma once
// The status view: one row per active instrument (name, link, alarm, chosen readings),
// redrawn row by row as the document reports receptions. Prints as a paged table.
// The rows' texts, the column anchors and the scroll extent are worked out when a signal
// arrives; painting only draws them.

#include <QFont>
#include <QString>

#include <array>
#include <vector>

#ifndef Q_MOC_RUN
#include <boost/signals2/connection.hpp>
#endif

#include "network/DocSignal.hpp"
#include "framework/ScrollView.hpp"
#include "views/StsViewRules.hpp"

namespace Velmara {

class VlxDoc;

class StsView : public ScrollView {
  Q_OBJECT

 public:
  explicit StsView(VlxDoc& doc, QWidget* parent = nullptr);
  ~StsView() override;

  void OnSignal(int address, DocSignal signal);

  void OnDraw(QPainter& painter, const UnitRect& clip) override;
  int PageCount(const QSizeF& pageUnits) override;
  void PrintPage(QPainter& painter, const PageInfo& page) override;
  QString PrintTitle() const override;
  QString PrintFolder() const override;

  const StsLayout& Layout() const { return layout_; }
  const std::vector<int>& Active() const { return active_; }
  // The viewport rectangle of an instrument's row; empty when it has no row.
  QRect RowRectOnScreen(int address) const;
  // The address of the instrument whose row shows at a viewport point; 0 for none.
  int AddressAt(const QPoint& viewportPoint) const;
  // The texts and colours on show for an instrument; null when it has no row.
  const StsRow* ShownRow(int address) const;

 Q_SIGNALS:
  // A person double-clicked the row of this instrument.
  void ProgramFormWanted(int address);

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  struct Row {
    StsRow row_;
    std::array<QString, 4> texts_;
    std::array<int, 4> widths_{};  // 0.1 mm
  };

  void Measure();
  // Takes the active rows anew (all of them when `all`, else only `address`), then the
  // column anchors and the scroll extent. True when the anchors moved.
  bool Refresh(bool all, int address = 0);
  void Compute(std::size_t index);
  int Width(const QString& text) const;
  void DrawTexts(QPainter& painter, const std::array<QString, 4>& texts, const std::array<Rgb, 4>& colours,
                 int top) const;
  void UpdateExtent();

  VlxDoc& doc_;
  QFont font_;
  Rgb textColour_;
  TextMeasure measure_;
  StsLayout layout_;
  std::array<QString, 4> header_;
  std::array<int, 4> headerWidths_{};
  std::vector<int> active_;
  std::vector<Row> rows_;  // parallel to active_
  int widestStatus_ = 0;
  boost::signals2::scoped_connection connection_;
};

}  // namespace Velmara
