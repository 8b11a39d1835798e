#pragma once
// Dialog 141 "Edit Instrument": one instrument's polling, registration, plot, print and
// lost-link options with their next due times, on copies that OK stores into the node.
// Enter is OK; Escape and the close box are Cancel.

#include <QtCore/QDateTime>
#include <QtWidgets/QDialog>

#include "dialogs/ControlMap.hpp"
#include "dialogs/InstrEditRules.hpp"

namespace Velmara {

class InstrEdit : public QDialog {
  Q_OBJECT

 public:
  // `advanced`: supervisor rights, handed to the advanced options dialog; `dayForm`: the
  // interval fields in days h:mm:ss (the document's interval display).
  // The node must outlive the dialog (its values feed the advanced options dialog).
  InstrEdit(int address, const Node& node, bool advanced, bool dayForm, QWidget* parent = nullptr);

  // The working copies: after OK, the accepted values.
  const InstrEditCopy& Copy() const { return copy_; }
  // The control of a resource number; null when there is none.
  QWidget* Control(int id) const { return controls_.Find(id); }
  // What the controls hold now.
  DialogValues Values() const;

  // 1117: default options keeping the typed name, every task due at once.
  void Defaults();
  // 1119: the advanced options dialog on the copies of the option lists.
  void More();

 public Q_SLOTS:
  // OK: reads the controls back; a refused field keeps the dialog open with a message and
  // the field focused.
  void accept() override;

 private:
  void Build();
  void Show(const DialogValues& values);

  int address_;
  const Node& node_;
  bool advanced_;
  bool dayForm_;
  InstrEditCopy copy_;
  ControlMap controls_;
};

// Shows the dialog on the node; on OK stores the copies into `node` and returns true.
bool EditInstrument(int address, Node& node, bool advanced, bool dayForm, QWidget* parent = nullptr);

// Seconds since 1970 and the local date and time of the time fields.
QDateTime LocalTimeOf(long long seconds);

}  // namespace Velmara
