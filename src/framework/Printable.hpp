#pragma once
// Something that prints page by page: the print loop, the print preview and a test's image
// all draw through it, in 0.1 mm with y up, the origin at the printable area's top-left.

#include <QSizeF>
#include <QString>

class QPainter;

namespace Velmara {

struct PageInfo {
  int page_ = 1;       // from 1
  int pageCount_ = 1;
  QSizeF pageUnits_;   // the printable area in 0.1 mm
};

class Printable {
 public:
  virtual ~Printable() = default;
  // Pages needed on pages of this size; asked before each print or preview.
  virtual int PageCount(const QSizeF& pageUnits) = 0;
  virtual void PrintPage(QPainter& painter, const PageInfo& page) = 0;
  // The print job's name.
  virtual QString PrintTitle() const { return {}; }
  // Where a PDF of the job is proposed when there is no printer; empty: the dialog's choice.
  virtual QString PrintFolder() const { return {}; }
};

}  // namespace Velmara
