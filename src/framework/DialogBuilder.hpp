#pragma once
// Modal dialogs built at run time from a table: labelled fields (text, masked text, number,
// choice), check boxes and buttons. Controls are reached by number, as the program's dialogs
// expect, and the dialog runs through RunModal so a test can answer it.

#include <QDialog>
#include <QStringList>
#include <QVariant>

#include <map>
#include <string>
#include <vector>

#include "framework/TextProvider.hpp"

#include "framework/Modal.hpp"

namespace Velmara {

struct DialogField {
  // EditableChoice: a choice whose text the person may also type; its value is the text.
  enum class Kind { Label, Text, Password, Number, Decimal, Check, Choice, EditableChoice };
  Kind kind_ = Kind::Text;
  int id_ = 0;           // control number; may be 0 for a label
  QString label_;        // the label at the left, or a check box's own text
  std::string key_;      // text key of the label
  QVariant value_;       // start value: text, number, checked, or chosen index
  int min_ = 0;          // number range; max_ <= min_ allows any int (a decimal: any value)
  int max_ = 0;
  QStringList choices_;  // the items of a choice
};

struct DialogButton {
  int result_;  // what Run() returns when it is pressed (QDialog::Accepted for OK)
  QString text_;
  std::string key_;
  bool default_ = false;
};

struct DialogSpec {
  QString title_;
  std::string titleKey_;
  std::vector<DialogField> fields_;
  std::vector<DialogButton> buttons_;
};


class BuiltDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BuiltDialog(const DialogSpec& spec, const TextProvider& texts = {},
                       QWidget* parent = nullptr);

  // The control of a number; null when there is none.
  QWidget* Control(int id) const;
  // Text for text fields, int for numbers, bool for check boxes, the index for choices.
  QVariant Value(int id) const;
  void SetValue(int id, const QVariant& value);
  // Presses the button that returns `result`, as a person would.
  void Press(int result);
  // Shows it modally (or hands it to the test's responder); the pressed button's result.
  int Run();

 private:
  std::map<int, QWidget*> controls_;
};

}  // namespace Velmara
