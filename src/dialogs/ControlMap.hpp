#pragma once
// The controls of a widget dialog by resource number, behind the DialogControls interface the
// dialogs' logic and the shared dialog functions use.

#include <map>

#include "dialogs/DialogControls.hpp"

class QLabel;
class QString;
class QWidget;

namespace Velmara {

// The label of a field: its buddy (Alt plus the label's mnemonic reaches the field), and the
// field's accessible name is the same text, so a screen reader says what the person reads.
QLabel* LabelFor(QWidget* field, const QString& text, QWidget* parent);

class ControlMap : public DialogControls {
 public:
  // Registers a control under its number (the widget's object name becomes the number).
  void Add(int id, QWidget* control);
  // The control of a number; null when there is none.
  QWidget* Find(int id) const;

  // DialogControls: line edits, labels and buttons take texts; check boxes are checked. A
  // label's or button's text is its accessible name too, and a label's names its buddy.
  bool HasControl(int id) const override;
  void SetText(int id, const std::wstring& text) override;
  bool Checked(int id) const override;
  void SetVisible(int id, bool visible) override;

  // A line edit's or label's text; empty for other controls.
  std::wstring Text(int id) const;
  void SetChecked(int id, bool checked);

 private:
  std::map<int, QWidget*> controls_;
};

}  // namespace Velmara
