/*
 * Implements DialogControls over Qt widgets registered by number, dispatching each call on the
 * widget's concrete type with qobject_cast. It keeps accessible names in step with visible texts,
 * minus mnemonic ampersands. Unknown numbers are ignored, or give empty or unchecked results.
 */
#include "dialogs/ControlMap.hpp"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtCore/QString>

namespace Velmara {

namespace {

// Removes mnemonic markers but keeps literal ampersands: "Save && E&xit" becomes "Save & Exit".
// Doubled ampersands are parked as a placeholder character first, so removing the single ones
// spares them.
QString Plain(const QString& text) {
  QString plain = text;
  plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  plain.remove(QLatin1Char('&'));
  plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return plain.trimmed();
}

}  // namespace

QLabel* LabelFor(QWidget* field, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(field);
  field->setAccessibleName(Plain(text));
  return label;
}

// Adding a number again replaces the earlier widget in the map.
void ControlMap::Add(int id, QWidget* control) {
  control->setObjectName(QString::number(id));
  controls_[id] = control;
}

QWidget* ControlMap::Find(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

bool ControlMap::HasControl(int id) const { return Find(id) != nullptr; }

void ControlMap::SetText(int id, const std::wstring& text) {
  QWidget* control = Find(id);
  const QString q = QString::fromStdWString(text);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(q);
    // A line edit's accessible name is left alone. It comes from its label.
    edit->setCursorPosition(0);  // a long text shows its start
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(q);
    label->setAccessibleName(Plain(q));
    // The label's text also names its buddy field, as set up by LabelFor.
    if (QWidget* field = label->buddy()) field->setAccessibleName(Plain(q));
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(q);
    button->setAccessibleName(Plain(q));
  }
}

bool ControlMap::Checked(int id) const {
  const auto* button = qobject_cast<const QAbstractButton*>(Find(id));
  return button != nullptr && button->isChecked();
}

void ControlMap::SetVisible(int id, bool visible) {
  if (QWidget* control = Find(id)) control->setVisible(visible);
}

// A button's text is not returned. Only line edits and labels give text.
std::wstring ControlMap::Text(int id) const {
  QWidget* control = Find(id);
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text().toStdWString();
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text().toStdWString();
  return {};
}

void ControlMap::SetChecked(int id, bool checked) {
  if (auto* button = qobject_cast<QAbstractButton*>(Find(id))) button->setChecked(checked);
}

}  // namespace Velmara
