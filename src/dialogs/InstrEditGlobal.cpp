/*
 * Builds and runs the global options dialog on a copy of the network options. The constructor
 * creates the controls and registers each under its GlobalId in controls_. It then sets the check
 * box texts from GlobalOptionsTexts and fills the values from ShowGlobalOptions; Values gathers
 * the same ids back. accept passes them to AcceptGlobalOptions, which changes options_ only when
 * every field passes. EditGlobalOptions copies options_ out only after OK.
 */
#include "dialogs/InstrEditGlobal.hpp"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "framework/Modal.hpp"

namespace Velmara {

using namespace GlobalId;

namespace {

QString Tr(const StaticDictInd& token) { return QString::fromStdWString(Translate(token)); }

QLineEdit* NumberField(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

}  // namespace

InstrEditGlobal::InstrEditGlobal(const NetOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(Tr(CTW_ID_GLOBAL_OPTIONS));
  setMinimumWidth(320);  // room for the caption
  auto* grid = new QGridLayout;
  int row = 0;
  // Each broadcast slot takes four rows: check box, interval, address and an 8 px spacer. The
  // three slots fill rows 0-11, and the alarm and blackout take rows 12 and 13.
  for (int k = 0; k < 3; ++k) {
    auto* enable = new QCheckBox(this);
    controls_.Add(kEnable[k], enable);
    // The check box spans both columns, since its own text serves as its label.
    grid->addWidget(enable, row++, 0, 1, 2);
    auto* interval = NumberField(this);
    controls_.Add(kInterval[k], interval);
    grid->addWidget(LabelFor(interval, Tr(CTW_ID_GLOPT_BROADC_INT), this), row, 0);
    grid->addWidget(interval, row++, 1);
    auto* address = NumberField(this);
    controls_.Add(kAddress[k], address);
    grid->addWidget(LabelFor(address, Tr(CTW_ID_GLOPT_BROADC_ADD), this), row, 0);
    grid->addWidget(address, row++, 1);
    grid->setRowMinimumHeight(row++, 8);
  }
  auto* alarm = new QCheckBox(this);
  controls_.Add(kNetAlarm, alarm);
  grid->addWidget(alarm, row++, 0, 1, 2);
  auto* blackout = NumberField(this);
  controls_.Add(kBlackout, blackout);
  grid->addWidget(LabelFor(blackout, Tr(CTW_ID_GLOPT_BLACK_TO), this), row, 0);
  grid->addWidget(blackout, row++, 1);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Tr(CTW_OK));
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr(CTW_Cancel));
  connect(buttons, &QDialogButtonBox::accepted, this, &InstrEditGlobal::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &InstrEditGlobal::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  // Texts and values are applied only after every control is registered, since both reach the
  // controls through controls_.
  const auto& texts = GlobalOptionsTexts();
  SetDialogTexts(controls_, texts.data(), texts.size());
  const DialogValues shown = ShowGlobalOptions(options_);
  for (const auto& [id, text] : shown.texts_) EditSetText(controls_, id, text);
  for (const auto& [id, checked] : shown.checks_) controls_.SetChecked(id, checked);
}

DialogValues InstrEditGlobal::Values() const {
  DialogValues v;
  // Gathers the same ids ShowGlobalOptions writes, so AcceptGlobalOptions finds every field it
  // reads.
  for (int k = 0; k < 3; ++k) {
    v.checks_[kEnable[k]] = ButtonGetCheck(controls_, kEnable[k]);
    v.texts_[kInterval[k]] = controls_.Text(kInterval[k]);
    v.texts_[kAddress[k]] = controls_.Text(kAddress[k]);
  }
  v.checks_[kNetAlarm] = ButtonGetCheck(controls_, kNetAlarm);
  v.texts_[kBlackout] = controls_.Text(kBlackout);
  return v;
}

void InstrEditGlobal::accept() {
  // On a refused field, options_ keeps its earlier values, the message is shown and the field gets
  // focus; the dialog stays open.
  if (const auto error = AcceptGlobalOptions(Values(), options_)) {
    ShowMessage(this, QString::fromStdWString(error->message_), MessageIcon::Warning);
    if (QWidget* field = Control(error->id_)) field->setFocus();
    return;
  }
  QDialog::accept();
}

bool EditGlobalOptions(NetOptions& options, QWidget* parent) {
  InstrEditGlobal dialog(options, parent);
  if (RunModal(dialog) != QDialog::Accepted) return false;
  // Reached only after OK; on Cancel the options passed in stay untouched.
  options = dialog.Options();
  return true;
}

}  // namespace Velmara
