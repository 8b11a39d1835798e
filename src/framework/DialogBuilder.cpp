/*
 * Builds a QDialog from a DialogSpec. Each field becomes a row of a form layout, and each button
 * becomes a push button in a right-aligned row; the button ends the dialog with its own result.
 * Controls with a nonzero number are kept in a map, so Control, Value and SetValue find them by
 * number and choose the conversion by the control's widget class. Press looks buttons up by the
 * result stored on them as a property, and Run shows the dialog through RunModal.
 */
#include "framework/DialogBuilder.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "framework/Modal.hpp"

namespace Velmara {

namespace {
constexpr const char* kResultProp = "nvResult";
}

BuiltDialog::BuiltDialog(const DialogSpec& spec, const TextProvider& texts, QWidget* parent)
    : QDialog(parent) {
  // Each text comes from the provider under its key, with the spec's literal text handed to
  // TextFor as well.
  setWindowTitle(TextFor(texts, spec.titleKey_, spec.title_));
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  // Label rows get no control, and check boxes add their own row without a left label, so both
  // skip the shared addRow below.
  for (const DialogField& f : spec.fields_) {
    const QString label = TextFor(texts, f.key_, f.label_);
    QWidget* control = nullptr;
    switch (f.kind_) {
      case DialogField::Kind::Label:
        form->addRow(new QLabel(label, this));
        break;
      case DialogField::Kind::Text:
      case DialogField::Kind::Password: {
        auto* edit = new QLineEdit(f.value_.toString(), this);
        if (f.kind_ == DialogField::Kind::Password) edit->setEchoMode(QLineEdit::Password);
        // The whole start text in sight (a date format, a path), within reason.
        const int textWidth = edit->fontMetrics().horizontalAdvance(edit->text()) + 4 * edit->fontMetrics().averageCharWidth();
        edit->setMinimumWidth(std::min(textWidth, 640));
        // The start of a long text shows, not its end.
        edit->setCursorPosition(0);
        control = edit;
        break;
      }
      case DialogField::Kind::Number: {
        auto* spin = new QSpinBox(this);
        // With the default min_ 0 and max_ 0 any int is allowed; min_ 1 and max_ 10 limit the box
        // to 1..10.
        if (f.max_ > f.min_) spin->setRange(f.min_, f.max_);
        else spin->setRange(INT_MIN, INT_MAX);
        spin->setValue(f.value_.toInt());
        control = spin;
        break;
      }
      case DialogField::Kind::Decimal: {
        // Tenths: what a line's width or a label's angle can show.
        auto* spin = new QDoubleSpinBox(this);
        spin->setDecimals(1);
        // Arrow keys move by half steps, for example 1.0 to 1.5 to 2.0.
        spin->setSingleStep(0.5);
        if (f.max_ > f.min_) spin->setRange(f.min_, f.max_);
        else spin->setRange(-1e9, 1e9);
        spin->setValue(f.value_.toDouble());
        control = spin;
        break;
      }
      case DialogField::Kind::Check: {
        auto* box = new QCheckBox(label, this);
        box->setChecked(f.value_.toBool());
        form->addRow(box);
        // A box with number 0 is shown but cannot be reached through Control, Value or SetValue.
        if (f.id_ != 0) controls_[f.id_] = box;
        break;
      }
      case DialogField::Kind::Choice:
      case DialogField::Kind::EditableChoice: {
        auto* combo = new QComboBox(this);
        combo->addItems(f.choices_);
        combo->setEditable(f.kind_ == DialogField::Kind::EditableChoice);
        // Text typed into an editable choice is not added to the items, so the indexes of choices_
        // stay as given.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCurrentIndex(f.value_.toInt());
        control = combo;
        break;
      }
    }
    if (control != nullptr) {
      form->addRow(label, control);
      if (f.id_ != 0) controls_[f.id_] = control;
    }
  }
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const DialogButton& b : spec.buttons_) {
    auto* button = new QPushButton(TextFor(texts, b.key_, b.text_), this);
    button->setDefault(b.default_);
    button->setAutoDefault(b.default_);
    button->setProperty(kResultProp, b.result_);
    // Copied out so the lambda holds the number itself, not a reference into the spec.
    const int result = b.result_;
    // done(result) ends the modal run, and Run returns this button's result.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    row->addWidget(button);
  }
  outer->addLayout(row);
  // A short dialog with a long title: the title bar would cut the title to a few letters.
  KeepTitleWhole(*this);
}

QWidget* BuiltDialog::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

QVariant BuiltDialog::Value(int id) const {
  QWidget* control = Control(id);
  // Each control matches exactly one of these classes; a number without a control gives an invalid
  // QVariant.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  if (auto* spin = qobject_cast<QSpinBox*>(control)) return spin->value();
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) return spin->value();
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked();
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // An editable choice answers with its text and a fixed one with its index, as the field kinds
    // define.
    if (combo->isEditable()) return combo->currentText();
    return combo->currentIndex();
  }
  return {};
}

void BuiltDialog::SetValue(int id, const QVariant& value) {
  QWidget* control = Control(id);
  // For an unknown number every cast is null and nothing changes.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(value.toString());
  if (auto* spin = qobject_cast<QSpinBox*>(control)) spin->setValue(value.toInt());
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) spin->setValue(value.toDouble());
  if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(value.toBool());
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // A string sets an editable choice's text; any other value is read as an index, so
    // SetValue(id, 2) picks the third item.
    if (combo->isEditable() && value.typeId() == QMetaType::QString)
      combo->setEditText(value.toString());
    else
      combo->setCurrentIndex(value.toInt());
  }
}

void BuiltDialog::Press(int result) {
  // The first button whose stored result matches is clicked, which fires clicked and so
  // done(result); with no match nothing happens.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button->property(kResultProp).toInt() == result) {
      button->click();
      return;
    }
  }
}

int BuiltDialog::Run() { return RunModal(*this); }

}  // namespace Velmara
