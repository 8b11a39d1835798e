#pragma once
// The status view: one row per active instrument (name, link, alarm, chosen readings),
// redrawn row by row as the document reports receptions. Prints as a paged table.

#include <QFont>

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
 public:
  explicit StsView(VlxDoc& doc, QWidget* parent = nullptr);
  ~StsView() override;

  void OnSignal(int address, DocSignal signal);

  void OnDraw(QPainter& painter, const UnitRect& clip) override;
  int PageCount(const QSizeF& pageUnits) override;
  void PrintPage(QPainter& painter, const PageInfo& page) override;
  QString PrintTitle() const override;

  const StsLayout& Layout() const { return layout_; }
  const std::vector<int>& Active() const { return active_; }
  // The viewport rectangle of an instrument's row; empty when it has no row.
  QRect RowRectOnScreen(int address) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Measure();
  void Refresh();  // the active rows, the layout, and the extent
  void DrawHeader(QPainter& painter, int top) const;
  void DrawRow(QPainter& painter, int address, int top);
  void UpdateExtent();

  VlxDoc& doc_;
  QFont font_;
  Rgb textColour_;
  StsLayout layout_;
  std::vector<int> active_;
  int widestStatus_ = 0;
  bool stale_ = true;  // the next drawing measures again and takes the active rows anew
  boost::signals2::scoped_connection connection_;
};

}  // namespace Velmara
