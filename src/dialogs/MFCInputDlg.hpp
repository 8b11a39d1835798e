#pragma once
// A small modal dialog that asks for one value of type T (int, float or a text): one edit
// field with a translated label, OK and Cancel. OK keeps the dialog open, with the
// framework's message, while the text does not read as a T.

#include <QtWidgets/QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace Velmara {

class InputDlgBase : public QDialog {
  Q_OBJECT

 public:
  InputDlgBase(const std::wstring& caption, const std::wstring& label, const std::wstring& text,
               QWidget* parent);

  QLineEdit* Field() const { return field_; }
  // The message that keeps the dialog open; empty when none.
  QString Message() const;

 public Q_SLOTS:
  void accept() override;

 protected:
  // Reads the field; the message when it does not read.
  virtual std::optional<std::wstring> Take(const std::wstring& text) = 0;

 private:
  QLineEdit* field_;
  QLabel* message_;
};

template <class T>
class MFCInputDlg : public InputDlgBase {
 public:
  MFCInputDlg(const std::wstring& caption, const std::wstring& label, const T& value,
              QWidget* parent = nullptr);

  // The value accepted by OK.
  const std::optional<T>& Value() const { return value_; }

  // Shows the dialog: the typed value on OK, nothing on Cancel.
  static std::optional<T> Ask(const std::wstring& caption, const std::wstring& label, const T& value,
                              QWidget* parent = nullptr);

 protected:
  std::optional<std::wstring> Take(const std::wstring& text) override;

 private:
  std::optional<T> value_;
};

extern template class MFCInputDlg<int>;
extern template class MFCInputDlg<float>;
extern template class MFCInputDlg<std::wstring>;

}  // namespace Velmara
