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

// Shows the dialog modally, or hands it to the installed responder; either way the dialog is
// first made wide enough for its whole title. GUI thread.
int RunModal(QDialog& dialog);
// Widens the dialog so the window manager shows its whole title.
void KeepTitleWhole(QDialog& dialog);
// The width a dialog needs for the window manager to show its whole title: the title text
// and a tenth more for a wider title font, plus the title bar's icon and its three buttons,
// about one title bar height each, and margins of two more.
int DialogWidthForTitle(int titleTextWidth, int titleBarHeight);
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
