#include "framework/Modal.hpp"

#include <QCoreApplication>
#include <QMessageBox>

namespace Velmara {

namespace {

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

int RunModal(QDialog& dialog) {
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
QString& StoredProgramName() {
  static QString name;
  return name;
}
}  // namespace

void SetProgramName(const QString& name) { StoredProgramName() = name; }

QString ProgramName() {
  const QString& name = StoredProgramName();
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
    default:
      return MessageAnswer::Cancel;
  }
}

}  // namespace Velmara
