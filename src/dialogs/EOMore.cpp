/*
 * Builds and runs the advanced options dialog for one instrument. The constructor builds a control
 * table from the parameters, lists and rights, and creates one widget per fixed entry and per
 * non-empty cell at positions converted from dialog units. It then fills the table from the
 * option-list copies and shows it. Data flows lists_ → table_ → controls for display
 * (FillMoreTable, ShowTable) and controls → table_ → lists_ on OK (ReadTable, AcceptMoreTable).
 * table_ is the state every step reads or writes, and controls_ is the only path from an
 * identifier to its widget.
 */
#include "dialogs/EOMore.hpp"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>

#include "framework/Modal.hpp"

namespace Velmara {

namespace {

// Four consecutive identifiers from kMoreFirstId; PlaceControls looks the buttons up by these to
// connect OK, Cancel, Defaults and Refresh.
constexpr int kOk = kMoreFirstId, kCancel = kMoreFirstId + 1, kDefault = kMoreFirstId + 2,
              kRefresh = kMoreFirstId + 3;

// The template's font: Arial 8 points (or the nearest the system has).
QFont TemplateFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(8);
  return font;
}

// The font's dialog base units: the average width of the Latin letters and the height.
QSize BaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Half the advance of 26 letters, rounded half up, is the mean width of the 52 letters. For
  // example, an advance of 330 px gives 330/26 = 12, then (12+1)/2 = 6, the rounding of 6.35.
  return {(metrics.horizontalAdvance(letters) / 26 + 1) / 2, metrics.height()};
}

}  // namespace

EOMore::EOMore(const ParList& params, const OptionLists& lists, const MoreValues& values,
               bool advanced, QWidget* parent)
    : DlgScroll(parent),
      params_(params),
      lists_(lists),
      values_(values),
      table_(BuildMoreTable(params, lists, advanced)) {
  setWindowTitle(QString::fromStdWString(table_.caption_));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  // Must come before PlaceControls, which takes the base units, and so every control's pixel
  // position, from font().
  setFont(TemplateFont());
  // Controls must exist before FillMoreTable and ShowTable run, since ShowTable reaches widgets
  // only through controls_.
  PlaceControls();
  FillMoreTable(table_, params_, lists_, values_);
  ShowTable();
}

void EOMore::PlaceControls() {
  const QSize base = BaseUnits(font());
  auto place = [&](QWidget* w, const MoreRect& units) {
    const MoreRect px = DialogUnitsToPixels(units, base.width(), base.height());
    w->setGeometry(px.x_, px.y_, px.w_, px.h_);
  };
  QWidget* canvas = Canvas();
  for (const MoreFixed& f : table_.fixed_) {
    QWidget* w = nullptr;
    if (f.button_) {
      auto* button = new QPushButton(QString::fromStdWString(f.text_), canvas);
      // With auto-default off, a focused button does not take Enter; only kOk is the default, so
      // Enter reaches accept.
      button->setAutoDefault(false);
      button->setDefault(f.id_ == kOk);
      w = button;
    } else {
      w = new QLabel(QString::fromStdWString(f.text_), canvas);
    }
    place(w, f.rect_);
    // A heading wider than its cell runs on over the empty cells beside it.
    if (!f.button_) w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
    controls_.Add(f.id_, w);
  }
  for (const auto& row : table_.cells_) {
    for (const MoreCell& cell : row) {
      // Identifier 0 marks a cell with no control; ShowTable and ReadTable skip the same cells, so
      // the three loops stay in step.
      if (cell.id_ == 0) continue;
      QWidget* w = nullptr;
      if (cell.kind_ == MoreKind::Text) {
        // Frameless: a row is hardly more than one line of the font high.
        auto* edit = new QLineEdit(canvas);
        edit->setFrame(false);
        w = edit;
      } else {
        w = new QCheckBox(canvas);
      }
      // A disabled cell still gets a control, so ShowTable still shows its value; it just can't be
      // edited.
      w->setEnabled(cell.enabled_);
      place(w, cell.rect_);
      controls_.Add(cell.id_, w);
    }
  }
  const MoreRect size = DialogUnitsToPixels({0, 0, table_.width_ + 10, table_.height_ + 2},
                                            base.width(), base.height());
  // Scroll bars appear when this pixel size exceeds the window's client area.
  SetCanvasSize(QSize(size.w_, size.h_));
  // The four buttons are found by identifier among the widgets made from table_.fixed_ and cast to
  // QPushButton to connect their clicks.
  connect(qobject_cast<QPushButton*>(Control(kOk)), &QPushButton::clicked, this, &EOMore::accept);
  connect(qobject_cast<QPushButton*>(Control(kCancel)), &QPushButton::clicked, this, &EOMore::reject);
  connect(qobject_cast<QPushButton*>(Control(kDefault)), &QPushButton::clicked, this, &EOMore::Defaults);
  connect(qobject_cast<QPushButton*>(Control(kRefresh)), &QPushButton::clicked, this, &EOMore::Refresh);
}

void EOMore::ShowTable() {
  for (const auto& row : table_.cells_) {
    for (const MoreCell& cell : row) {
      if (cell.id_ == 0) continue;
      if (cell.kind_ == MoreKind::Text)
        controls_.SetText(cell.id_, cell.text_);
      else
        controls_.SetChecked(cell.id_, cell.checked_);
    }
  }
}

void EOMore::ReadTable() {
  for (auto& row : table_.cells_) {
    for (MoreCell& cell : row) {
      if (cell.id_ == 0) continue;
      if (cell.kind_ == MoreKind::Text)
        cell.text_ = controls_.Text(cell.id_);
      else
        cell.checked_ = controls_.Checked(cell.id_);
    }
  }
}

void EOMore::Defaults() {
  // Writes the defaults into the dialog's copies only; the caller's lists change only after OK.
  PutMoreDefaults(params_, lists_);
  Refresh();
}

void EOMore::Refresh() {
  // Rebuilds every cell from the copies, overwriting whatever the controls held.
  FillMoreTable(table_, params_, lists_, values_);
  ShowTable();
}

void EOMore::accept() {
  // The controls' state must be in table_ before AcceptMoreTable turns table_ back into lists_.
  ReadTable();
  AcceptMoreTable(table_, lists_);
  DlgScroll::accept();
}

bool EditMoreOptions(OptionLists& lists, const Node& node, bool advanced, bool dayForm,
                     QWidget* parent) {
  // Column 0's values and validity flags are taken from the node once, when the dialog opens.
  const MoreValues values{node.Values(), node.ReadingsValid(), node.SettingsValid(), dayForm};
  EOMore dialog(node.Params(), lists, values, advanced, parent);
  dialog.setWindowState(Qt::WindowMaximized);
  // On Cancel the caller's lists stay as they were; only an accepted dialog copies its edited
  // lists back.
  if (RunModal(dialog) != QDialog::Accepted) return false;
  lists = dialog.Lists();
  return true;
}

}  // namespace Velmara
