/*
 * Shows a scrollable form of one instrument's parameters. Build lays out labels, value fields and
 * buttons from the node's parameters and form description, and ShowKnown fills in the readings and
 * settings. Edits recolour differing settings through awareness_. Button presses go to Press,
 * which redisplays, requests receptions, sends, saves, loads, or moves to another instrument by
 * closing this window and posting an open for it. Document signals go to OnSignal, which follows
 * ProgramSignalReaction to show readings or settings, rebuild the form while keeping typed texts,
 * or close. shown_ and validSettings_ record the settings last shown; sent_ holds what was sent
 * until the reply.
 */
#include "views/PrgView.hpp"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <filesystem>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/VlxDoc.hpp"
#include "framework/Beep.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/FrameDocument.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/Modal.hpp"
#include "framework/WaitCursor.hpp"
#include "network/InstrNetOpt.hpp"
#include "network/Node.hpp"
#include "views/FormLoad.hpp"
#include "views/ViewFrame.hpp"
#include "views/ViewHost.hpp"

namespace Velmara {

namespace {

// A three-state box the person only ticks or clears: the indeterminate state is what the
// form shows while the value is not known.
class FormCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // A click goes from indeterminate or cleared to ticked, and from ticked to cleared, so the
  // indeterminate state is never reached by clicking.
  void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

QFont FormFont(const LOGFONTW& record) {
  QFont font;
  const std::wstring face = record.FaceName();
  // An empty face name keeps Qt's default family. The point size never drops below 6.
  if (!face.empty()) font.setFamily(Q(face));
  font.setPointSize(std::max(6, FormFontPointSize(record.lfHeight)));
  return font;
}

// A field the person cannot change has the window's colour; a marked setting the quiet
// background of a difference.
void Paint(QWidget& control, std::optional<Rgb> background) {
  // Starting from the parent's palette lets a cleared highlight fall back to the parent's colours.
  // A read-only edit takes the window colour as its base.
  QPalette palette = control.parentWidget() != nullptr ? control.parentWidget()->palette() : QPalette();
  const auto* edit = qobject_cast<const QLineEdit*>(&control);
  if (edit != nullptr && edit->isReadOnly()) palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  if (background) {
    palette.setColor(QPalette::Base, ToQColor(*background));
    palette.setColor(QPalette::Window, ToQColor(*background));
  }
  control.setPalette(palette);
  // Backgrounds fill and tooltips explain only while a highlight is set, so passing nullopt undoes
  // both.
  control.setAutoFillBackground(background.has_value());
  control.setToolTip(background ? Q(Translate(CTW_Settings_Differ)) : QString());
}

}  // namespace

PrgView::PrgView(VlxDoc& doc, const boost::any& context, QWidget* parent)
    : QScrollArea(parent), doc_(doc), address_(boost::any_cast<int>(context)) {
  setWidgetResizable(false);
  Build();
  // The window opens on what is known of the instrument.
  ShowKnown();
  connection_ = doc_.Connect([this](int address, DocSignal signal) {
    OnObjectThread(this, [this, address, signal] { OnSignal(address, signal); });
  });
}

PrgView::~PrgView() = default;

void PrgView::Build() {
  const Node* node = doc_.IsOpen() ? doc_.FindNode(address_) : nullptr;
  FormLayoutOptions options;
  // With no open document the form uses 44 rows per column, no dhms intervals and no supervisor
  // rights.
  options.prgRows_ = doc_.IsOpen() ? doc_.RowsPerColumn() : 44;
  // dayForm_ remembers the interval form the fields were built for; every later text conversion
  // uses it.
  options.tmDhms_ = dayForm_ = doc_.IsOpen() && doc_.IntervalsAsDhms();
  options.supervisor_ = doc_.IsOpen() && doc_.SupervisorRights();
  // Without a node, params_, frm_ and grid_ keep whatever they held before.
  if (node != nullptr) {
    params_ = node->Params();
    frm_ = node->VIPOFrm();
    grid_ = LayoutProgramForm(params_, frm_, node->VIPOFrmSub(), node->VIPOFrmGrp(), options);
  }

  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("ProgramForm"));
  body_->setFont(FormFont(doc_.IsOpen() ? doc_.Font(FontKind::Program).font_ : LOGFONTW{}));
  const QFontMetricsF metrics(body_->font());
  // As the platform's dialogs measure: the mean advance of the 52 letters.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const DialogUnitScale du = DialogUnitsOf(metrics.horizontalAdvance(letters) / 52.0, metrics.height());

  const std::vector<FormButtonSpec> specs = ProgramFormButtons(false);
  std::vector<int> textWidths;
  for (const FormButtonSpec& spec : specs)
    textWidths.push_back(static_cast<int>(metrics.horizontalAdvance(Q(spec.text_)) + 4 * du.x_ * 2));
  int widestLabel = 0;
  for (const FormRow& row : grid_.rows_)
    if (row.kind_ == FormRowKind::Parameter)
      widestLabel = std::max(widestLabel, static_cast<int>(metrics.horizontalAdvance(Q(row.text_)) + 2 * du.x_));
  placement_ = PlaceProgramForm(grid_, textWidths, du, widestLabel);

  for (std::size_t b = 0; b < specs.size(); ++b) {
    auto* button = new QPushButton(Q(specs[b].text_), body_);
    const PixelRect& r = placement_.buttons_[b];
    button->setGeometry(r.x_, r.y_, r.w_, r.h_);
    button->setAutoDefault(false);
    const FormButton id = specs[b].id_;
    connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
    buttons_[b] = button;
  }

  // controls_ is indexed by parameter. A parameter the grid shows no control for stays null, and
  // every lookup must allow for that.
  controls_.assign(params_.size(), nullptr);
  for (std::size_t k = 0; k < grid_.rows_.size(); ++k) {
    const FormRow& row = grid_.rows_[k];
    auto* label = new QLabel(Q(row.text_), body_);
    const PixelRect& lr = placement_.labels_[k];
    label->setGeometry(lr.x_, lr.y_, lr.w_, lr.h_);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (row.kind_ != FormRowKind::Parameter) {
      QFont title = body_->font();
      title.setBold(true);
      title.setItalic(row.kind_ == FormRowKind::SubGroupTitle);
      label->setFont(title);
    }
    for (std::size_t c = 0; c < row.controls_.size(); ++c) {
      const FormValueControl& fc = row.controls_[c];
      const PixelRect& r = placement_.controls_[k][c];
      QWidget* control = nullptr;
      if (fc.kind_ == FormControlKind::CheckBox) {
        auto* box = new FormCheckBox(body_);
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        if (!fc.editable_) {
          // A read-only box passes mouse clicks through and takes no focus, so it still shows its
          // state but cannot be toggled.
          box->setAttribute(Qt::WA_TransparentForMouseEvents);
          box->setFocusPolicy(Qt::NoFocus);
        }
        connect(box, &QCheckBox::stateChanged, this, [this] { UpdateHighlights(); });
        control = box;
      } else {
        auto* edit = new QLineEdit(QStringLiteral("."), body_);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setReadOnly(!fc.editable_);
        Paint(*edit, std::nullopt);
        connect(edit, &QLineEdit::textEdited, this, [this] { UpdateHighlights(); });
        control = edit;
      }
      control->setObjectName(QStringLiteral("v%1").arg(fc.id_));
      control->setGeometry(r.x_, r.y_, r.w_, r.h_);
      // The row's label names its value, for the keyboard and for a screen reader.
      control->setAccessibleName(label->text());
      // Only the row's first control becomes the label's buddy, so the label's shortcut focuses
      // that control.
      if (c == 0) label->setBuddy(control);
      controls_[fc.param_] = control;
    }
  }
  // The fixed size, with setWidgetResizable(false), makes the scroll area show scrollbars when the
  // frame is smaller than the form.
  body_->setFixedSize(placement_.width_, placement_.height_);
  setWidget(body_);
}

void PrgView::ShowKnown() {
  const Node* node = doc_.IsOpen() ? doc_.FindNode(address_) : nullptr;
  ShowReadings();
  if (node != nullptr) {
    const bool known = node->SettingsValid();
    // Only settings that are really known become awareness_'s reference, so unknown values never
    // count as the instrument's.
    if (known) awareness_.Received(node->CurrentSettings());
    ShowSettings(node->CurrentSettings(), known);
  }
}

void PrgView::RebuildInPlace() {
  // What the person sees and typed stays: the texts of every field, the settings flag, the
  // scroll position; the frame keeps its size and place.
  const std::vector<std::optional<std::wstring>> texts = Texts();
  const bool valid = validSettings_;
  const InstrPars shown = shown_;
  const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // The texts are gathered before takeWidget, and the old body is deleted through deleteLater
  // rather than at once, while control is still in this call.
  QWidget* old = takeWidget();
  buttons_.fill(nullptr);
  controls_.clear();
  Build();
  if (old != nullptr) old->deleteLater();
  // Texts are restored only where the new form still has a control at that parameter index.
  // Indices beyond either size are dropped.
  for (std::size_t i = 0; i < texts.size() && i < controls_.size(); ++i)
    if (texts[i] && controls_[i] != nullptr) ShowText(FormControlText{0, i, *texts[i]});
  shown_ = shown;
  validSettings_ = valid;
  // The new widgets start with default palettes, so highlights must be recomputed after the texts
  // are back.
  UpdateHighlights();
  Retitle();
  horizontalScrollBar()->setValue(scrolled.x());
  verticalScrollBar()->setValue(scrolled.y());
}

QWidget* PrgView::ControlById(int controlId) const {
  for (const FormRow& row : grid_.rows_)
    for (const FormValueControl& fc : row.controls_)
      if (fc.id_ == controlId) return ValueControl(fc.param_);
  return nullptr;
}

QAbstractButton* PrgView::Button(FormButton button) const {
  // Button ids count from kFormFirstButton into the ten slots; any other id gives nullptr.
  const int index = static_cast<int>(button) - kFormFirstButton;
  return index >= 0 && index < 10 ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

QWidget* PrgView::ValueControl(std::size_t param) const {
  return param < controls_.size() ? controls_[param] : nullptr;
}

void PrgView::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  Retitle();
  ShowFrameStatus(this, doc_, {});
}

void PrgView::Retitle() {
  const Node* node = doc_.IsOpen() ? doc_.FindNode(address_) : nullptr;
  SetFrameTitle(this, ViewKind::Program, node != nullptr ? node->Opt().nm_ : std::wstring());
}

void PrgView::ShowText(const FormControlText& text) {
  QWidget* control = ValueControl(text.param_);
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    // The blocker keeps stateChanged from calling UpdateHighlights for each value. ShowSettings
    // recolours once at the end, and setText never emits textEdited.
    const QSignalBlocker quiet(box);
    switch (FormCheckOfText(text.text_)) {
      case FormCheck::Checked: box->setCheckState(Qt::Checked); break;
      case FormCheck::Cleared: box->setCheckState(Qt::Unchecked); break;
      case FormCheck::Indeterminate: box->setCheckState(Qt::PartiallyChecked); break;
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(Q(text.text_));
  }
}

void PrgView::ShowReadings() {
  const Node* node = doc_.IsOpen() ? doc_.FindNode(address_) : nullptr;
  if (node == nullptr) return;
  for (const FormControlText& text : FormReadingTexts(grid_, params_, node->Values(), node->ReadingsValid(), dayForm_))
    ShowText(text);
}

void PrgView::ShowSettings(const InstrPars& settings, bool known) {
  for (const FormControlText& text : FormSettingTexts(grid_, params_, settings, known, dayForm_)) ShowText(text);
  // Unknown settings store an empty InstrPars and clear validSettings_, so Send and Save do
  // nothing until settings arrive.
  shown_ = known ? settings : InstrPars();
  validSettings_ = known;
  UpdateHighlights();
  body_->update();
}

std::vector<std::optional<std::wstring>> PrgView::Texts() const {
  // Indexed by parameter: a parameter without a box or edit stays nullopt.
  std::vector<std::optional<std::wstring>> texts(params_.size());
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (const auto* box = qobject_cast<const QCheckBox*>(controls_[i])) {
      const FormCheck check = box->checkState() == Qt::Checked     ? FormCheck::Checked
                              : box->checkState() == Qt::Unchecked ? FormCheck::Cleared
                                                                   : FormCheck::Indeterminate;
      texts[i] = FormTextOfCheck(check);
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(controls_[i])) {
      texts[i] = edit->text().toStdWString();
    }
  }
  return texts;
}

void PrgView::UpdateHighlights() {
  // Only setting parameters (IsSet) are repainted; readings keep their colours. highlighted_ is
  // indexed like controls_.
  highlighted_ = awareness_.Highlights(params_, Texts(), dayForm_);
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i] != nullptr && params_[i]->IsSet()) Paint(*controls_[i], SettingBackground(highlighted_[i]));
}

void PrgView::Status(const std::wstring& message) { ShowFrameStatus(this, doc_, message); }

void PrgView::Refuse(const std::wstring& message, int controlId) {
  Beep(BeepKind::Error);
  Status(message);
  ShowMessage(this, Q(message), MessageIcon::Warning);
  // The person's text stays; the field that stopped it gets the focus.
  if (QWidget* control = ControlById(controlId)) control->setFocus();
}

void PrgView::Queued(const Result& queued) {
  // A queued request is silent; only a refusal beeps and shows why.
  if (!queued) {
    Beep(BeepKind::Error);
    Status(queued.Why());
  }
}

void PrgView::Press(FormButton button) {
  switch (button) {
    case FormButton::Refresh: {
      // Refresh only redisplays the document's copies; it asks nothing of the instrument.
      ShowReadings();
      const Node* node = doc_.IsOpen() ? doc_.FindNode(address_) : nullptr;
      if (node != nullptr) ShowSettings(node->CurrentSettings(), node->SettingsValid());
      break;
    }
    case FormButton::ReceiveReadings: Queued(doc_.RequestReception(address_, false)); break;
    case FormButton::ReceiveSettings: Queued(doc_.RequestReception(address_, true)); break;
    case FormButton::SendSettings: Send(); break;
    case FormButton::SaveSettings: Save(); break;
    case FormButton::LoadSettings: Load(); break;
    case FormButton::First:
    case FormButton::Previous:
    case FormButton::Next:
    case FormButton::Last: {
      if (!doc_.IsOpen()) return;
      const int target = FormMoveTarget(doc_.Addresses(), address_, button);
      // A target of 0 means there is no instrument to move to, and the window stays.
      if (target != 0) Reopen(target);
      break;
    }
  }
}

void PrgView::Send() {
  if (!validSettings_) return;
  // Without access the press only beeps, and no text is checked.
  if (!doc_.Access()) {
    Beep(BeepKind::Error);
    return;
  }
  FormEntryResult entry = CollectFormSettings(params_, frm_, grid_, Texts(), shown_, dayForm_);
  if (entry.error_) {
    Refuse(entry.error_->message_, entry.error_->controlId_);
    return;
  }
  // The copy is taken before entry.settings_ is moved into SendSettings. sent_ is set only when
  // the send was queued, so a TyOk is matched to what this window sent.
  const InstrPars settings = entry.settings_;
  const Result queued = doc_.SendSettings(address_, std::move(entry.settings_));
  if (queued) sent_ = settings;
  Queued(queued);
}

namespace {

SettingsUi DialogsOf(QWidget* parent, const std::filesystem::path& folder) {
  SettingsUi ui;
  // The proposed name is placed in the document's folder, and the dialog filters and suffixes
  // ".vlxs".
  ui.pickFile_ = [parent, folder](const std::wstring& proposed, bool save) {
    FileRequest request;
    request.mode_ = save ? FileRequest::Mode::Save : FileRequest::Mode::Open;
    request.title_ = Q(Translate(save ? CTW_Save_Set : CTW_Load_Set));
    request.filters_ = Q(Translate(CTW_Settings_Files)) + QStringLiteral(" (*.vlxs)");
    request.proposed_ = QString::fromStdWString((folder / proposed).wstring());
    request.suffix_ = QStringLiteral("vlxs");
    return ChooseFile(parent, request).toStdWString();
  };
  ui.errorBox_ = [parent] {
    Beep(BeepKind::Error);
    ShowMessage(parent, Q(Translate(CTW_Settings_File_Failed)), MessageIcon::Stop);
  };
  return ui;
}

}  // namespace

// Collects and checks the form exactly as Send does, but without the access check; a failure only
// updates the status.
void PrgView::Save() {
  if (!validSettings_) return;
  FormEntryResult entry = CollectFormSettings(params_, frm_, grid_, Texts(), shown_, dayForm_);
  if (entry.error_) {
    Refuse(entry.error_->message_, entry.error_->controlId_);
    return;
  }
  const Result saved = doc_.SaveNodeSettings(address_, entry.settings_, DialogsOf(this, doc_.Folder()));
  if (!saved) Status(saved.Why());
}

void PrgView::Load() {
  const Node* node = doc_.IsOpen() ? doc_.FindNode(address_) : nullptr;
  if (node == nullptr) return;
  const FormLoadResult loaded =
      LoadFormSettings(*node, address_, doc_.SupervisorRights(), DialogsOf(this, doc_.Folder()));
  if (!loaded.ok_) {
    // A failure with an empty message shows nothing at all.
    if (!loaded.message_.empty()) Refuse(loaded.message_, 0);
    return;
  }
  // Shown, not sent: the person sends with Send.
  ShowSettings(loaded.settings_, true);
}

void PrgView::Reopen(int address) {
  if (closing_) return;
  // The host is taken before the window closes; a window with no host just closes.
  ViewHost* host = HostOf(this);
  CloseWindow();
  if (host == nullptr) return;
  // Runs after this window is gone; the document's jobs run only while it (and so its
  // host) lives.
  doc_.Post([host, address] { host->OpenProgramForm(address); });
}

void PrgView::CloseWindow() {
  // closing_ is set and the connection cut first, so Reopen and OnSignal ignore anything that
  // arrives while the frame closes.
  closing_ = true;
  connection_.disconnect();
  if (MdiChildFrame* frame = FrameOf(this)) frame->CloseNow();
}

void PrgView::OnSignal(int address, DocSignal signal) {
  if (closing_) return;
  const FormSignalReaction reaction = ProgramSignalReaction(address, address_, signal);
  const Node* node = doc_.IsOpen() ? doc_.FindNode(address_) : nullptr;
  switch (reaction.reaction_) {
    case FormReaction::None:
      return;
    case FormReaction::ShowReadings:
      ShowReadings();
      break;
    case FormReaction::ShowSettings:
      if (node == nullptr) break;
      // Received settings become the new reference for highlighting before they are shown.
      if (IsSettingsReception(signal)) awareness_.Received(node->CurrentSettings());
      if (signal == DocSignal::TyOk && sent_) {
        // The instrument acknowledged what this window sent: show that, then read it back
        // once so that the person sees the instrument holds it.
        const InstrPars sent = *sent_;
        sent_.reset();
        ShowSettings(sent, true);
        Queued(doc_.RequestReception(address_, true));
      } else {
        ShowSettings(node->CurrentSettings(), node->SettingsValid());
      }
      break;
    case FormReaction::Message:
      // A refused send drops sent_, so a later TyOk is not taken as the acknowledgement of it.
      if (signal == DocSignal::TyKo) sent_.reset();
      break;
    case FormReaction::RenewAndRebuild:
    case FormReaction::Rebuild:
      RebuildInPlace();
      break;
    case FormReaction::Close:
      CloseWindow();
      // Close returns at once: no status is written on a closing window.
      return;
  }
  Status(FormReactionMessage(reaction));
}

}  // namespace Velmara
