/*
 * The program's small dialogs and branding. Most requests build a DialogSpec of fields with OK and
 * Cancel, run it as a BuiltDialog with the dictionary texts, and return the field's value, or
 * nothing when the dialog is not accepted. Choose backs the instrument, type and language pickers;
 * each maps the chosen text back through a catalogue helper. ProgramIcon, ProgramPicture,
 * VersionText and LegalNotice feed the about box that ShowAbout builds from plain Qt widgets.
 * PickFont chains the standard font and colour dialogs.
 */
#include "app/AppDialogs.hpp"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>


#include "app/AppText.hpp"
#include "app/FontRecord.hpp"
#include "base/Version.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/PickChoices.hpp"
#include "document/LOGFONTW.hpp"
#include "framework/Beep.hpp"
#include "framework/DialogBuilder.hpp"
#include "framework/Modal.hpp"

namespace Velmara {

namespace {

std::vector<DialogButton> OkCancel() {
  // Each caller compares Run's result with QDialog::Accepted, so the OK entry must carry that
  // value.
  return {{QDialog::Accepted, "OK", "CTW_OK", true}, {QDialog::Rejected, "Cancel", "CTW_Cancel", false}};
}

QStringList ToList(const std::vector<std::wstring>& entries) {
  QStringList list;
  for (const std::wstring& e : entries) list << QString::fromStdWString(e);
  return list;
}

// A choice dialog over the entries; the chosen entry's text, or nothing.
// An editable one gives the text as typed (or chosen).
std::optional<std::wstring> Choose(QWidget* parent, const char* titleKey, const char* title,
                                   const std::vector<std::wstring>& entries, int start = 0, bool editable = false) {
  // With no entries no dialog is shown, and the result is nothing.
  if (entries.empty()) return std::nullopt;
  DialogSpec spec;
  spec.title_ = title;
  spec.titleKey_ = titleKey;
  // The request, also inside the dialog: window managers may hide the title.
  spec.fields_.push_back({DialogField::Kind::Label, 0, title, titleKey, {}, 0, 0, {}});
  DialogField field;
  field.kind_ = editable ? DialogField::Kind::EditableChoice : DialogField::Kind::Choice;
  field.id_ = Ctl::kChoice;
  field.choices_ = ToList(entries);
  // The start index preselects that entry, for example the current language.
  field.value_ = start;
  spec.fields_.push_back(field);
  spec.buttons_ = OkCancel();
  BuiltDialog dialog(spec, DictionaryTexts(), parent);
  if (dialog.Run() != QDialog::Accepted) return std::nullopt;
  // An editable choice returns the typed text even when it matches no entry; the caller interprets
  // it.
  if (editable) return dialog.Value(Ctl::kChoice).toString().toStdWString();
  const int index = dialog.Value(Ctl::kChoice).toInt();
  // An index outside the list, such as -1, gives nothing rather than reading past the entries.
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return std::nullopt;
  return entries[static_cast<std::size_t>(index)];
}

}  // namespace

QIcon ProgramIcon() {
  const QString name = QStringLiteral("example.norvane.Monitor");
  QIcon icon = QIcon::fromTheme(name);
  // The theme's icon wins; the bundled pictures are used only when the theme has none.
  if (!icon.isNull()) return icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString file = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
    // Sizes without a bundled file are skipped, so the icon can stay null when none exist.
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

QPixmap ProgramPicture() {
  // The picture is 480 by 240: the name sits in the band from y 40 to 140, and the version text
  // sits from 140 to 200.
  QPixmap picture(480, 240);
  picture.fill(QColor(0x1f, 0x3a, 0x5f));
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPointSize(26);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 40, 480, 100), Qt::AlignCenter, QStringLiteral("Norvane Monitor"));
  font.setPointSize(11);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(QRect(0, 140, 480, 60), Qt::AlignCenter, VersionText());
  return picture;
}

// This is the document version; ShowAbout shows the build's release separately above it.
QString VersionText() { return QStringLiteral("doc ") + "K650B" + "4" + " rev " + "10.01"; }

QString LegalNotice() {
  return AppText("CTW_Legal_notice",
                 "Norvane Monitor. Copyright the Norvane Monitor authors. Provided as is, "
                 "without warranty of any kind.");
}

std::optional<std::wstring> AskPassword(QWidget* parent) {
  Beep(BeepKind::Warning);
  DialogSpec spec;
  spec.title_ = "Password";
  spec.titleKey_ = "CTW_ID_PASSWORD";
  spec.fields_.push_back({DialogField::Kind::Password, Ctl::kPassword, "Password", "CTW_ID_PASSWORD", {}, 0, 0, {}});
  spec.buttons_ = OkCancel();
  BuiltDialog dialog(spec, DictionaryTexts(), parent);
  if (dialog.Run() != QDialog::Accepted) return std::nullopt;
  return dialog.Value(Ctl::kPassword).toString().toStdWString();
}

std::optional<PasswordChangeInput> AskPasswordChange(QWidget* parent) {
  Beep(BeepKind::Warning);
  DialogSpec spec;
  spec.title_ = "Password";
  spec.titleKey_ = "CTW_ID_NEW_PASSWORD";
  spec.fields_.push_back(
      {DialogField::Kind::Password, Ctl::kOldPassword, "Old password", "CTW_ID_OLD_PASSWORD", {}, 0, 0, {}});
  spec.fields_.push_back(
      {DialogField::Kind::Password, Ctl::kNewPassword, "New password", "CTW_ID_NEW_PASSWORD", {}, 0, 0, {}});
  spec.fields_.push_back({DialogField::Kind::Password, Ctl::kConfirmPassword, "Confirm password",
                          "CTW_ID_CONFIRM_PASSWORD", {}, 0, 0, {}});
  spec.buttons_ = OkCancel();
  BuiltDialog dialog(spec, DictionaryTexts(), parent);
  if (dialog.Run() != QDialog::Accepted) return std::nullopt;
  // The three texts come back unchecked; comparing the new password with its confirmation is left
  // to the caller.
  return PasswordChangeInput{dialog.Value(Ctl::kOldPassword).toString().toStdWString(),
                             dialog.Value(Ctl::kNewPassword).toString().toStdWString(),
                             dialog.Value(Ctl::kConfirmPassword).toString().toStdWString()};
}

std::optional<int> PickInstrument(QWidget* parent, const std::map<int, std::wstring>& network, int mode) {
  // The list takes a typed address too: "7" reaches 007 among 254 entries at once.
  const auto text = Choose(parent, "CTW_ID_PLEASE_SEL_AN_INSTR", "Please select an instrument",
                           InstrPickEntries(network, mode), 0, true);
  if (!text) return std::nullopt;
  // The typed or chosen text becomes an address only through InstrPickTyped, which may still give
  // nothing.
  return InstrPickTyped(*text, network, mode);
}

std::optional<std::wstring> PickInstrumentType(QWidget* parent) {
  const auto text = Choose(parent, "CTW_ID_PLEASE_SEL_AN_INSTR_TYPE", "Please select the instrument type",
                           InstrCodes());
  if (!text) return std::nullopt;
  const std::wstring code = InstrTypeChoice(InstrCodes(), *text);
  // An empty code means the text matched no catalogue code.
  if (code.empty()) return std::nullopt;
  return code;
}

std::optional<int> PickLanguage(QWidget* parent, int current) {
  const std::vector<std::wstring> entries = LanguageEntries(Languages());
  const auto text = Choose(parent, "CTW_ID_PLS_SEL_LNG", "Please select the language", entries,
                           std::max(current, 0));
  int language = current;
  // LanguageChoice writes the index only on success, so language starts as current.
  if (!text || !LanguageChoice(entries, *text, language)) return std::nullopt;
  return language;
}

std::optional<int> AskNumber(QWidget* parent, const QString& title, int value, int min, int max) {
  DialogSpec spec;
  spec.title_ = title;
  spec.fields_.push_back({DialogField::Kind::Number, Ctl::kValue, title, {}, value, min, max, {}});
  spec.buttons_ = OkCancel();
  BuiltDialog dialog(spec, DictionaryTexts(), parent);
  if (dialog.Run() != QDialog::Accepted) return std::nullopt;
  // The min and max are given to the field itself, so the value read back is whatever the field
  // allowed.
  return dialog.Value(Ctl::kValue).toInt();
}

std::optional<double> AskDecimal(QWidget* parent, const QString& title, double value, int min, int max) {
  DialogSpec spec;
  spec.title_ = title;
  spec.fields_.push_back({DialogField::Kind::Decimal, Ctl::kValue, title, {}, value, min, max, {}});
  spec.buttons_ = OkCancel();
  BuiltDialog dialog(spec, DictionaryTexts(), parent);
  if (dialog.Run() != QDialog::Accepted) return std::nullopt;
  return dialog.Value(Ctl::kValue).toDouble();
}

std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& value) {
  DialogSpec spec;
  spec.title_ = title;
  spec.fields_.push_back({DialogField::Kind::Text, Ctl::kValue, title, {}, value, 0, 0, {}});
  spec.buttons_ = OkCancel();
  BuiltDialog dialog(spec, DictionaryTexts(), parent);
  if (dialog.Run() != QDialog::Accepted) return std::nullopt;
  return dialog.Value(Ctl::kValue).toString();
}

bool PickFont(QWidget* parent, const QString& title, LOGFONTW& font, unsigned long& rgb) {
  QFontDialog fonts(DialogFontOf(font), parent);
  fonts.setWindowTitle(title);
  // A cancelled font dialog returns false and leaves font untouched.
  if (RunModal(fonts) != QDialog::Accepted) return false;
  FillRecord(fonts.selectedFont(), font);
  QColorDialog colours(ColourOf(rgb), parent);
  colours.setWindowTitle(title);
  // A cancelled colour dialog keeps rgb, but the result is still true because the font was taken.
  if (RunModal(colours) == QDialog::Accepted) rgb = RgbOf(colours.selectedColor());
  return true;
}

void ShowAbout(QWidget* parent) {
  QDialog dialog(parent);
  // The dictionary text may carry a menu mnemonic; the ampersand is removed for the window title.
  dialog.setWindowTitle(AppText("CTW_ID_APP_ABOUT", "About").remove(QLatin1Char('&')));
  // Every widget is parented to the dialog, so the dialog frees them when it goes.
  auto* layout = new QVBoxLayout(&dialog);
  auto* picture = new QLabel(&dialog);
  picture->setPixmap(ProgramPicture().scaledToWidth(360, Qt::SmoothTransformation));
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  // The release of this build, as --version and the package give it, above the document version.
  layout->addWidget(new QLabel(QStringLiteral("Norvane Monitor %1").arg(QLatin1String(kProgramVersion)), &dialog),
                    0, Qt::AlignHCenter);
  auto* version = new QLineEdit(VersionText(), &dialog);
  // Object names are the control ids as numbers, so each control can be found by its id.
  version->setObjectName(QString::number(Ctl::kVersion));
  version->setReadOnly(true);
  layout->addWidget(version);
  auto* notice = new QPlainTextEdit(LegalNotice(), &dialog);
  notice->setObjectName(QString::number(Ctl::kNotice));
  notice->setReadOnly(true);
  notice->setMinimumWidth(420);
  // The notice is four text lines high, whatever the font.
  notice->setFixedHeight(notice->fontMetrics().lineSpacing() * 4);
  layout->addWidget(notice);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(AppText("CTW_OK", "OK"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  // The result is ignored: the box only informs.
  RunModal(dialog);
}

}  // namespace Velmara
