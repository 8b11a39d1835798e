/*
 * Builds and runs the edit instrument dialog on a working copy of one node. Each control is made
 * from its entry in InstrEditFields and registered in controls_ under its resource number. Show
 * writes the DialogValues from ShowInstrEdit into the controls, and Values reads them back; the
 * field's kind decides between text, check state and seconds. accept hands Values to
 * AcceptInstrEdit, which names a refused field. EditInstrument applies copy_ to the node only
 * after OK; Defaults and More also work on copy_ alone.
 */
#include "dialogs/InstrEdit.hpp"

#include <QtCore/QDateTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>
#include <string>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "dialogs/EOMore.hpp"
#include "framework/Modal.hpp"
#include "network/TaskRange.hpp"

namespace Velmara {

using namespace EditId;

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString Tr(const StaticDictInd& token) { return QString::fromStdWString(Translate(token)); }

const InstrEditField& FieldOf(int id) {
  // Linear search over the field table; an id missing from it throws logic_error, so every id
  // Build uses must be listed there.
  for (const auto& f : InstrEditFields())
    if (f.id_ == id) return f;
  throw std::logic_error("In InstrEdit: no control " + std::to_string(id));
}

bool HasOwnText(EditFieldKind kind) {
  // These kinds carry their own text, so they get no separate label and span both the label and
  // field columns.
  return kind == EditFieldKind::Check || kind == EditFieldKind::Heading || kind == EditFieldKind::Button;
}

}  // namespace

// The result is in local time, so the time fields show the local date and time of the due seconds.
QDateTime LocalTimeOf(long long seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

InstrEdit::InstrEdit(int address, const Node& node, bool advanced, bool dayForm, QWidget* parent)
    : QDialog(parent),
      address_(address),
      node_(node),
      advanced_(advanced),
      dayForm_(dayForm),
      copy_(CopyForEdit(node)) {
  Build();
  Show(ShowInstrEdit(address_, copy_, dayForm_));
}

void InstrEdit::Build() {
  setWindowTitle(Tr(CTW_ID_EDINSTR_CAPTION));
  // One control per resource number, of the kind its field needs.
  auto make = [this](int id) -> QWidget* {
    const InstrEditField& f = FieldOf(id);
    QWidget* w = nullptr;
    switch (f.kind_) {
      case EditFieldKind::ReadOnly: {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        // No focus, so Tab skips fields that can't be edited.
        edit->setFocusPolicy(Qt::NoFocus);
        w = edit;
        break;
      }
      case EditFieldKind::Text:
        w = new QLineEdit(this);
        break;
      case EditFieldKind::Integer:
      case EditFieldKind::Interval:
      case EditFieldKind::Days: {
        auto* edit = new QLineEdit(this);
        edit->setAlignment(Qt::AlignRight);
        w = edit;
        break;
      }
      case EditFieldKind::Check:
        w = new QCheckBox(this);
        break;
      case EditFieldKind::Time: {
        auto* time = new QDateTimeEdit(this);
        time->setDisplayFormat(kTimeFormat);
        time->setCalendarPopup(true);
        // Due times outside kMinDueTime..kMaxDueTime can't be entered in the field.
        time->setDateTimeRange(LocalTimeOf(kMinDueTime), LocalTimeOf(kMaxDueTime));
        w = time;
        break;
      }
      case EditFieldKind::Heading:
        w = new QLabel(this);
        break;
      case EditFieldKind::Button: {
        auto* button = new QPushButton(this);
        button->setAutoDefault(false);
        w = button;
        break;
      }
    }
    // Registered at once, because label(id) finds the control through controls_; for each id, make
    // must run before label, or Find returns null.
    controls_.Add(id, w);
    return w;
  };
  // The label beside a field, from the field's token.
  auto label = [this](int id) { return LabelFor(controls_.Find(id), Tr(*FieldOf(id).label_), this); };

  auto* top = new QGridLayout;
  top->addWidget(make(kNumber), 0, 1);
  top->addWidget(label(kNumber), 0, 0);
  top->addWidget(make(kName), 0, 3);
  top->addWidget(label(kName), 0, 2);
  top->addWidget(make(kActive), 0, 4);
  top->addWidget(make(kCopyLabel), 1, 0, 1, 3);
  top->addWidget(make(kCopyFrom), 1, 3);
  // The cast holds only if kCopyLabel's field is a Heading; the buddy passes the label's mnemonic
  // focus to kCopyFrom.
  qobject_cast<QLabel*>(controls_.Find(kCopyLabel))->setBuddy(controls_.Find(kCopyFrom));
  top->setColumnStretch(3, 1);

  // Readings at the left, settings at the right; then plot, print and lost link.
  auto* tasks = new QGridLayout;
  // Column 2 is a gap of at least 24 px between readings (columns 0-1) and settings (3-4); the two
  // field columns share the spare width.
  tasks->setColumnMinimumWidth(2, 24);
  tasks->setColumnStretch(1, 1);
  tasks->setColumnStretch(4, 1);
  int row = 0;
  auto pair = [&](int left, int right) {
    for (const auto& [id, column] : {std::pair{left, 0}, std::pair{right, 3}}) {
      // An id of 0 leaves that side of the row empty; the row counter still advances.
      if (id == 0) continue;
      if (HasOwnText(FieldOf(id).kind_)) {
        tasks->addWidget(make(id), row, column, 1, 2);
      } else {
        tasks->addWidget(make(id), row, column + 1);
        tasks->addWidget(label(id), row, column);
      }
    }
    ++row;
  };
  pair(kReadCaption, kSetCaption);
  pair(kXr, kYr);
  pair(kXt, kYt);
  pair(kXs, kYs);
  pair(kXn, kYn);
  pair(kGr, kHr);
  pair(kGt, kHt);
  pair(kGs, kHs);
  pair(kGn, kHn);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  // The separator spans all five columns and takes a row of its own.
  tasks->addWidget(line, row++, 0, 1, 5);
  pair(kVr, kPr);
  pair(kVs, kPs);
  pair(kVn, kPn);
  pair(kLostLink, kLinkAlarm);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(make(kDefault));
  buttons->addWidget(make(kMore));
  buttons->addStretch(1);
  buttons->addWidget(make(kOk));
  buttons->addWidget(make(kCancel));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(6);
  layout->addLayout(tasks);
  layout->addSpacing(6);
  layout->addLayout(buttons);

  // Captions, check boxes, headings and buttons in the current language.
  for (const auto& f : InstrEditFields())
    if (HasOwnText(f.kind_) && f.id_ != kCopyFrom) EditSetText(controls_, f.id_, Translate(*f.label_));
  auto* ok = qobject_cast<QPushButton*>(Control(kOk));
  ok->setDefault(true);  // Enter
  connect(ok, &QPushButton::clicked, this, &InstrEdit::accept);
  connect(qobject_cast<QPushButton*>(Control(kCancel)), &QPushButton::clicked, this, &InstrEdit::reject);
  connect(qobject_cast<QPushButton*>(Control(kDefault)), &QPushButton::clicked, this, &InstrEdit::Defaults);
  connect(qobject_cast<QPushButton*>(Control(kMore)), &QPushButton::clicked, this, &InstrEdit::More);
}

DialogValues InstrEdit::Values() const {
  DialogValues v;
  for (const auto& f : InstrEditFields()) {
    switch (f.kind_) {
      case EditFieldKind::ReadOnly:
      case EditFieldKind::Text:
      case EditFieldKind::Integer:
      case EditFieldKind::Interval:
      case EditFieldKind::Days:
        v.texts_[f.id_] = controls_.Text(f.id_);
        break;
      case EditFieldKind::Check:
        v.checks_[f.id_] = ButtonGetCheck(controls_, f.id_);
        break;
      case EditFieldKind::Time:
        // Read back as seconds since the epoch, the inverse of LocalTimeOf in Show.
        v.times_[f.id_] = qobject_cast<const QDateTimeEdit*>(Control(f.id_))->dateTime().toSecsSinceEpoch();
        break;
      case EditFieldKind::Heading:
      case EditFieldKind::Button:
        break;
    }
  }
  return v;
}

void InstrEdit::Show(const DialogValues& values) {
  // Only ids present in values are written; the other controls keep what they hold.
  for (const auto& [id, text] : values.texts_) EditSetText(controls_, id, text);
  for (const auto& [id, checked] : values.checks_) controls_.SetChecked(id, checked);
  for (const auto& [id, seconds] : values.times_)
    qobject_cast<QDateTimeEdit*>(Control(id))->setDateTime(LocalTimeOf(seconds));
}

void InstrEdit::Defaults() {
  // The typed name survives; other unsaved edits in the controls are replaced by the defaults
  // shown.
  InstrEditDefault(copy_, controls_.Text(kName));
  Show(ShowInstrEdit(address_, copy_, dayForm_));
}

// Edits copy_.lists_ in place; the result can be ignored, since Cancel there leaves the lists as
// they were.
void InstrEdit::More() { EditMoreOptions(copy_.lists_, node_, advanced_, dayForm_, this); }

void InstrEdit::accept() {
  if (const auto error = AcceptInstrEdit(Values(), dayForm_, copy_)) {
    // A refusal keeps the dialog open and focuses the field the error names, when that field has a
    // control.
    ShowMessage(this, QString::fromStdWString(error->message_), MessageIcon::Warning);
    if (QWidget* field = Control(error->id_)) field->setFocus();
    return;
  }
  QDialog::accept();
}

bool EditInstrument(int address, Node& node, bool advanced, bool dayForm, QWidget* parent) {
  InstrEdit dialog(address, node, advanced, dayForm, parent);
  if (RunModal(dialog) != QDialog::Accepted) return false;
  // Only an accepted dialog's copy reaches the node; on Cancel the node is unchanged.
  ApplyEdit(node, dialog.Copy());
  return true;
}

}  // namespace Velmara
