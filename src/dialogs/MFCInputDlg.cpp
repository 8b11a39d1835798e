/*
 * Implements the one-field input dialog. The base class builds the window and, on OK, hands the
 * typed text to the virtual Take. Each MFCInputDlg<T> turns its start value into text and reads
 * the text back through the ReadInto overload for T, keeping the result in value_. A refused text
 * leaves the dialog open, with the message shown under the field.
 */
#include "dialogs/MFCInputDlg.hpp"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <sstream>

#include "dialogs/ControlMap.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "dialogs/DialogControls.hpp"
#include "dialogs/WholeNumber.hpp"
#include "framework/Modal.hpp"

namespace Velmara {

namespace {

std::wstring TextOf(int value) { return std::to_wstring(value); }
std::wstring TextOf(float value) {
  std::wostringstream out;
  out << value;
  return out.str();
}
std::wstring TextOf(const std::wstring& value) { return value; }

// Reads the text into the value; the message when it does not read.
std::optional<std::wstring> ReadInto(const std::wstring& text, std::optional<int>& value) {
  value = ReadWholeNumber<int>(text);
  return value ? std::nullopt : std::optional(IntegerMessage());
}

std::optional<std::wstring> ReadInto(const std::wstring& text, std::optional<float>& value) {
  value = ReadWholeNumber<float>(text);
  // A text that reads as an infinite or NaN float is refused just like one that does not read.
  if (value && !std::isfinite(*value)) value.reset();
  return value ? std::nullopt : std::optional(NumberMessage());
}

// Any text, the empty one included, is accepted as it stands.
std::optional<std::wstring> ReadInto(const std::wstring& text, std::optional<std::wstring>& value) {
  value = text;
  return std::nullopt;
}

}  // namespace

InputDlgBase::InputDlgBase(const std::wstring& caption, const std::wstring& label,
                           const std::wstring& text, QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(QString::fromStdWString(text), this)), message_(new QLabel(this)) {
  setWindowTitle(QString::fromStdWString(caption));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdWString(Translate(CTW_OK)));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdWString(Translate(CTW_Cancel)));
  connect(buttons, &QDialogButtonBox::accepted, this, &InputDlgBase::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &InputDlgBase::reject);
  // The message row stays hidden until a refusal.
  message_->setVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelFor(field_, QString::fromStdWString(label), this));
  layout->addWidget(field_);
  layout->addWidget(message_);
  layout->addWidget(buttons);
}

QString InputDlgBase::Message() const { return message_->text(); }

void InputDlgBase::accept() {
  // Take runs before QDialog::accept, so the dialog closes only once the value has been read into
  // value_. A refusal returns early and puts the focus back in the field.
  if (const auto refused = Take(field_->text().toStdWString())) {
    message_->setText(QString::fromStdWString(*refused));
    message_->setVisible(true);
    field_->setFocus();
    return;
  }
  QDialog::accept();
}

template <class T>
MFCInputDlg<T>::MFCInputDlg(const std::wstring& caption, const std::wstring& label, const T& value,
                            QWidget* parent)
    : InputDlgBase(caption, label, TextOf(value), parent) {}

template <class T>
std::optional<T> MFCInputDlg<T>::Ask(const std::wstring& caption, const std::wstring& label, const T& value,
                                     QWidget* parent) {
  MFCInputDlg<T> dialog(caption, label, value, parent);
  // value_ was set by Take during the accepting OK, so here it holds the read value.
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

template <class T>
std::optional<std::wstring> MFCInputDlg<T>::Take(const std::wstring& text) {
  return ReadInto(text, value_);
}

// The template's member definitions exist only in this file; these lines provide the three types
// that the header declares extern.
template class MFCInputDlg<int>;
template class MFCInputDlg<float>;
template class MFCInputDlg<std::wstring>;

}  // namespace Velmara
