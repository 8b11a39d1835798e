#pragma once
// The windowed program's small dialogs: password check and change, instrument, instrument
// type and language picks, number and text inputs, font and colour, About. Each runs
// through RunModal, so a test answers it in place of a person.

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <map>
#include <optional>
#include <string>

class QWidget;

namespace Velmara {

struct LOGFONTW;

// Control numbers of the dialogs, as the program's resources name them.
namespace Ctl {
inline constexpr int kOldPassword = 1213;
inline constexpr int kNewPassword = 1214;
inline constexpr int kConfirmPassword = 1215;
inline constexpr int kPassword = 1216;
inline constexpr int kChoice = 1000;
inline constexpr int kValue = 1001;
inline constexpr int kVersion = 1303;
inline constexpr int kNotice = 1304;
}  // namespace Ctl

// The program's picture: the splash and the About box show it.
QPixmap ProgramPicture();
// The program's icon for its windows: the desktop theme's when installed there, else the
// one built into the program.
QIcon ProgramIcon();
// The text of the About box's version field.
QString VersionText();
QString LegalNotice();

// Warning beep, then the masked password dialog: the typed text, nothing on Cancel.
std::optional<std::wstring> AskPassword(QWidget* parent);
struct PasswordChangeInput {
  std::wstring old_;
  std::wstring fresh_;
  std::wstring confirm_;
};
// Warning beep, then the masked old, new and confirmation fields; nothing on Cancel.
std::optional<PasswordChangeInput> AskPasswordChange(QWidget* parent);

// mode 1: a free address; any other mode: an address in use. Empty when cancelled or when
// nothing was chosen.
std::optional<int> PickInstrument(QWidget* parent, const std::map<int, std::wstring>& network,
                                  int mode);
std::optional<std::wstring> PickInstrumentType(QWidget* parent);
// A language other than the current one.
std::optional<int> PickLanguage(QWidget* parent, int current);

std::optional<int> AskNumber(QWidget* parent, const QString& title, int value, int min, int max);
// A number with tenths, in [min, max].
std::optional<double> AskDecimal(QWidget* parent, const QString& title, double value, int min, int max);
std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& value);

// The font dialog on the record, then the colour dialog on 0x00BBGGRR; false when the font
// dialog was cancelled (a cancelled colour keeps the colour).
bool PickFont(QWidget* parent, const QString& title, LOGFONTW& font, unsigned long& rgb);

void ShowAbout(QWidget* parent);

}  // namespace Velmara
