/*
 * Builds the period dialog from two date-time fields, two preset buttons, the periodic box and a
 * hidden message label, and validates on OK. Fields reads the widgets into a PeriodFields and
 * SetFields does the reverse; the default period and both presets go through SetFields. accept
 * runs CheckPeriod on Fields. now_ is fixed at construction, so presets end when the dialog was
 * opened. picked_ is set only by a successful accept, and PickPeriod reads it after the modal
 * loop.
 */
#include "dialogs/FromToPick.hpp"

#include <QtCore/QDateTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <utility>

#include "base/TimeStamp.hpp"
#include "catalogue/Dictionary.hpp"
#include "dialogs/ControlMap.hpp"
#include "framework/Modal.hpp"

namespace Velmara {

namespace {

const QString kFieldFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The fields are plain calendar values: no time zone is applied on the way in or out.
QDateTime ToQt(const LocalDateTime& d) {
  return QDateTime(QDate(d.year_, d.month_, d.day_), QTime(d.hour_, d.minute_, d.second_));
}

LocalDateTime FromQt(const QDateTime& q) {
  // The inverse of ToQt, field by field, so a value shown and read back is unchanged to the
  // second.
  return {q.date().year(), q.date().month(), q.date().day(), q.time().hour(), q.time().minute(),
          q.time().second()};
}

QDateTimeEdit* NewField(QWidget* parent) {
  auto* field = new QDateTimeEdit(parent);
  field->setDisplayFormat(kFieldFormat);
  field->setCalendarPopup(true);
  return field;
}

}  // namespace

// The initializer list creates the widgets in declaration order, so all of them exist before the
// layouts below use them.
FromToPick::FromToPick(std::time_t now, bool offerPeriodic, const PeriodDialogTexts& texts,
                       QWidget* parent)
    : QDialog(parent),
      from_(NewField(this)),
      to_(NewField(this)),
      periodic_(new QCheckBox(QString::fromStdWString(texts.periodic_), this)),
      message_(new QLabel(this)),
      offerPeriodic_(offerPeriodic),
      now_(now) {
  setWindowTitle(QString::fromStdWString(texts.caption_));
  auto* form = new QFormLayout;
  form->addRow(LabelFor(from_, QString::fromStdWString(texts.from_), this), from_);
  form->addRow(LabelFor(to_, QString::fromStdWString(texts.to_), this), to_);
  auto* presets = new QHBoxLayout;
  for (const auto& [preset, text] : {std::pair{PeriodPreset::Last24Hours, texts.last24Hours_},
                                     std::pair{PeriodPreset::Last7Days, texts.last7Days_}}) {
    auto* button = new QPushButton(QString::fromStdWString(text), this);
    // Auto-default off keeps a focused preset button from taking Enter, which stays with the
    // button box's OK.
    button->setAutoDefault(false);
    button->setObjectName(preset == PeriodPreset::Last24Hours ? QStringLiteral("last24Hours")
                                                               : QStringLiteral("last7Days"));
    // The init-capture copies the structured binding, which a lambda can't capture directly before
    // C++20; each button keeps its own preset.
    connect(button, &QPushButton::clicked, this, [this, preset = preset] { Preset(preset); });
    presets->addWidget(button);
  }
  presets->addStretch();
  // The box's visibility comes from the texts, but Fields still reads its checked state.
  periodic_->setVisible(texts.periodicVisible_);
  message_->setWordWrap(true);
  message_->setVisible(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdWString(texts.ok_));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdWString(texts.cancel_));
  connect(buttons, &QDialogButtonBox::accepted, this, &FromToPick::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &FromToPick::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(presets);
  layout->addWidget(periodic_);
  layout->addWidget(message_);
  layout->addWidget(buttons);
  // Runs last, once every field exists; the default period depends on now and on whether the
  // periodic box is offered.
  SetFields(DefaultPeriodFields(now, offerPeriodic));
}

PeriodFields FromToPick::Fields() const {
  PeriodFields f;
  f.from_ = FromQt(from_->dateTime());
  f.to_ = FromQt(to_->dateTime());
  f.periodic_ = periodic_->isChecked();
  // The flag travels with the fields into CheckPeriod and PresetPeriodFields.
  f.offerPeriodic_ = offerPeriodic_;
  return f;
}

void FromToPick::SetFields(const PeriodFields& fields) {
  from_->setDateTime(ToQt(fields.from_));
  to_->setDateTime(ToQt(fields.to_));
  periodic_->setChecked(fields.periodic_);
}

// Also passes the current fields, and the period ends at now_, not at the moment of the click.
void FromToPick::Preset(PeriodPreset preset) { SetFields(PresetPeriodFields(preset, now_, Fields())); }

QString FromToPick::Message() const { return message_->text(); }

void FromToPick::accept() {
  const PeriodCheck check = CheckPeriod(Fields());
  // A refused period leaves picked_ untouched and shows the check's message; the dialog stays open
  // for another try.
  if (!check.period_) {
    message_->setText(QString::fromStdWString(check.message_));
    message_->setVisible(true);
    return;
  }
  picked_ = check.period_;
  // Clears a message from an earlier refusal, so Message() reads empty after success.
  message_->clear();
  QDialog::accept();
}

bool PickPeriod(long& from, long& to, bool* periodic, QWidget* parent) {
  // A null pointer means the periodic box is not offered and the flag is never written.
  const bool offer = periodic != nullptr;
  const Translator translate = [](const StaticDictInd& token) { return Translate(token); };
  FromToPick dialog(NowSeconds(), offer, PeriodDialogTextsOf(offer, translate), parent);
  // The outputs are written only after OK with a picked period; otherwise they keep their values.
  if (RunModal(dialog) != QDialog::Accepted || !dialog.Picked()) return false;
  from = dialog.Picked()->from_;
  to = dialog.Picked()->to_;
  if (periodic != nullptr) *periodic = dialog.Picked()->periodic_;
  return true;
}

}  // namespace Velmara
