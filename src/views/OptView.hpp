#pragma once
// The options view: every instrument with its polling, registration, plot, print and
// lost-link options and the next due times. Every repaint measures and draws it anew.

#include <QFont>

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
 public:
  explicit OptView(VlxDoc& doc, QWidget* parent = nullptr);
  ~OptView() override;

  void OnSignal(int address, DocSignal signal);

  void OnDraw(QPainter& painter, const UnitRect& clip) override;
  int PageCount(const QSizeF& pageUnits) override;
  void PrintPage(QPainter& painter, const PageInfo& page) override;
  QString PrintTitle() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Refresh();
  void DrawTexts(QPainter& painter, const std::array<std::wstring, kOptColumns>& texts, int top) const;
  void DrawRow(QPainter& painter, int address, int top, const OptDisplay& display) const;
  OptDisplay Display() const;

  VlxDoc& doc_;
  QFont font_;
  Rgb textColour_;
  TextMeasure measure_;
  OptLayout layout_;
  std::vector<int> addresses_;
  QFont widthsFont_;
  std::unordered_map<std::wstring, int> widths_;  // text widths in 0.1 mm for widthsFont_
  boost::signals2::scoped_connection connection_;
};

}  // namespace Velmara
