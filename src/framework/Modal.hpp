#pragma once
// Every modal dialog and message box of the program runs through RunModal, so a test (or a
// run without a person) can answer it instead of a person.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace Velmara {

// Answers a dialog in place of a person: fills its controls and returns the result code
// exec() would have returned (QDialog::Accepted, a QMessageBox::StandardButton, ...).
using ModalResponder = std::function<int(QDialog& dialog)>;

// Shows the dialog modally, or hands it to the installed responder. GUI thread.
int RunModal(QDialog& dialog);
// Installs a responder (null: show dialogs) and returns the one it replaces.
ModalResponder SetModalResponder(ModalResponder responder);

// Installs a responder for the life of the object.
class ScopedModalResponder {
 public:
  explicit ScopedModalResponder(ModalResponder responder)
      : previous_(SetModalResponder(std::move(responder))) {}
  ~ScopedModalResponder() { SetModalResponder(std::move(previous_)); }
  ScopedModalResponder(const ScopedModalResponder&) = delete;
  ScopedModalResponder& operator=(const ScopedModalResponder&) = delete;

 private:
  ModalResponder previous_;
};

enum class MessageIcon { None, Information, Warning, Stop, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// The program's name in the current language, the title of its message boxes. Kept here
// rather than as Qt's display name, which the platform would append to every top-level
// title ("Norvane Monitor - plant.vlxd — Norvane Monitor").
void SetProgramName(const QString& name);
QString ProgramName();

// A message box titled with the program's name.
MessageAnswer ShowMessage(QWidget* parent, const QString& text,
                          MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok);

}  // namespace Velmara
