#pragma once
// Dialog 143 "Global Options": the network's three pressure broadcasts and its blackout
// alarm. OK keeps the dialog open on a field that is no integer or out of its range.

#include <QtWidgets/QDialog>

#include "dialogs/ControlMap.hpp"
#include "dialogs/GlobalOptionsRules.hpp"

namespace Velmara {

class InstrEditGlobal : public QDialog {
  Q_OBJECT

 public:
  explicit InstrEditGlobal(const NetOptions& options, QWidget* parent = nullptr);

  // The options accepted by OK.
  const NetOptions& Options() const { return options_; }
  QWidget* Control(int id) const { return controls_.Find(id); }
  DialogValues Values() const;

 public Q_SLOTS:
  void accept() override;

 private:
  NetOptions options_;
  ControlMap controls_;
};

// Shows the dialog on the options; on OK stores the accepted ones and returns true.
bool EditGlobalOptions(NetOptions& options, QWidget* parent = nullptr);

}  // namespace Velmara
