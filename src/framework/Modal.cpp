/*
 * Routes every modal dialog through one function that first widens the dialog for its title, then
 * either hands it to the installed responder or runs exec(). The responder is a file-level
 * std::function that SetModalResponder swaps and returns, so ScopedModalResponder can put the
 * previous one back in its destructor. Message boxes are built from the framework's own icon and
 * button enums and titled with the stored program name. The button they return is mapped back to a
 * MessageAnswer.
 */
#include "framework/Modal.hpp"

#include <algorithm>

#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QStyle>
#include <QMessageBox>

namespace Velmara {

namespace {

// Empty until SetModalResponder installs one; RunModal tests it before each dialog.
ModalResponder responder;  // GUI thread only, as are dialogs

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return QMessageBox::Ok;
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  // Reached only for a value outside the enum, since every case returns; such a value gets a plain
  // Ok box.
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return QMessageBox::NoIcon;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void KeepTitleWhole(QDialog& dialog) {
  // A message box sizes itself; its title is the short program name.
  if (qobject_cast<QMessageBox*>(&dialog) != nullptr) return;
  QFont titleFont = dialog.font();
  titleFont.setBold(true);
  // The title bar height is the size DialogWidthForTitle counts for each title-bar icon and
  // button.
  const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
  const int needed = DialogWidthForTitle(QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()), titleBar);
  // Never narrows the dialog: the largest of its current minimum, its layout's size hint and the
  // title's need wins.
  dialog.setMinimumWidth(std::max({dialog.minimumWidth(), dialog.minimumSizeHint().width(), needed}));
}

// A 200 px title with a 24 px title bar gives 200*11/10 + 6*24 = 220 + 144 = 364 px; negative
// inputs count as 0.
int DialogWidthForTitle(int titleTextWidth, int titleBarHeight) {
  // A tenth more for a window manager's title font wider than ours.
  return std::max(0, titleTextWidth) * 11 / 10 + 6 * std::max(0, titleBarHeight);
}

int RunModal(QDialog& dialog) {
  KeepTitleWhole(dialog);
  // The responder is copied before the call, so a responder that installs another one while it
  // runs does not destroy the function that is still executing.
  if (responder) {
    ModalResponder current = responder;
    return current(dialog);
  }
  return dialog.exec();
}

ModalResponder SetModalResponder(ModalResponder next) {
  ModalResponder previous = std::move(responder);
  responder = std::move(next);
  return previous;
}

namespace {
// A function-local static, created on first use rather than at program start.
QString& StoredProgramName() {
  static QString name;
  return name;
}
}  // namespace

void SetProgramName(const QString& name) { StoredProgramName() = name; }

QString ProgramName() {
  const QString& name = StoredProgramName();
  // An empty stored name falls back to Qt's application name.
  return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

MessageAnswer ShowMessage(QWidget* parent, const QString& text, MessageIcon icon,
                          MessageButtons buttons) {
  QMessageBox box(IconOf(icon), ProgramName(), text,
                  ButtonsOf(buttons), parent);
  switch (RunModal(box)) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    // Any other result, Cancel or a code a responder returns that is not Ok, Yes or No, counts as
    // Cancel.
    default:
      return MessageAnswer::Cancel;
  }
}

}  // namespace Velmara
