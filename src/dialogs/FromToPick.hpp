#pragma once
// The period dialog: two local date-times and, for the graphic view, the periodic plot
// update box, and two buttons that set the last 24 hours or the last 7 days. OK keeps the dialog open while the end comes before the start.

#include <QtWidgets/QDialog>
#include <ctime>
#include <optional>

#include "dialogs/PeriodPick.hpp"

class QCheckBox;
class QDateTimeEdit;
class QLabel;

namespace Velmara {

class FromToPick : public QDialog {
  Q_OBJECT

 public:
  // Starts at the default period for now; texts in the current language.
  FromToPick(std::time_t now, bool offerPeriodic, const PeriodDialogTexts& texts,
             QWidget* parent = nullptr);

  PeriodFields Fields() const;
  void SetFields(const PeriodFields& fields);
  // The period accepted by OK.
  std::optional<PickedPeriod> Picked() const { return picked_; }
  // The text that keeps the dialog open, empty when none.
  QString Message() const;
  // Sets the fields to a preset period ending at the time the dialog was opened.
  void Preset(PeriodPreset preset);

 public Q_SLOTS:
  void accept() override;

 private:
  QDateTimeEdit* from_;
  QDateTimeEdit* to_;
  QCheckBox* periodic_;
  QLabel* message_;
  bool offerPeriodic_;
  std::time_t now_;
  std::optional<PickedPeriod> picked_;
};

// Shows the dialog: true on OK with from and to (and the flag when periodic is given);
// false on Cancel, outputs untouched.
bool PickPeriod(long& from, long& to, bool* periodic, QWidget* parent = nullptr);

}  // namespace Velmara
