/*
 * Turns dictionary tokens into the windowed program's texts. Lookup finds a token and reads its
 * translation; AppText, DictionaryTexts and the message builders all go through it. Command
 * prompts come from the string table instead, and TranslatedPrompt maps a finished English prompt
 * to the current language.
 */
#include "app/AppText.hpp"

#include "catalogue/Dictionary.hpp"
#include "catalogue/PromptTable.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {

namespace {

QString Lookup(const std::string& token) {
  // Each byte of the token widens to one wide character, the form FindToken searches.
  const auto [found, pos] = FindToken(std::wstring(token.begin(), token.end()));
  if (!found) return {};
  // TextAt throws std::out_of_range when that position has no text. This gives the same empty
  // result as an unknown token.
  try {
    return QString::fromStdWString(TextAt(pos));
  } catch (const std::out_of_range&) {
    return {};  // a dictionary not loaded yet
  }
}

}  // namespace

QString AppText(const char* token, const char* fallback) {
  const QString text = Lookup(token);
  // A token found with an empty translation also falls back.
  return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

TextProvider DictionaryTexts() {
  // No fallback here: an unknown key gives an empty text.
  return [](const std::string& key) { return MenuText(Lookup(key)); };
}

QString MenuText(const QString& text) { return text.left(100); }

QString CommandPrompt(int id) {
  // The Window menu's entries share one prompt, as the framework's own string has it.
  constexpr int kActivateWindow = 61215;
  // Every window-list command maps to the one shared prompt.
  if (id >= StdCmd::kFirstWindow && id <= StdCmd::kLastWindow) id = kActivateWindow;
  return QString::fromStdWString(StringTablePrompt(id));
}

QString TranslatedPrompt(const QString& text) {
  // An empty message is returned at once, without a search.
  if (text.isEmpty()) return text;
  const auto [found, pos] = PromptTranslation(text.toStdWString());
  return found ? QString::fromStdWString(TextAt(pos)) : text;
}

QString RemoveQuestion(int address, const std::wstring& name) {
  // The address is padded with zeros to at least three digits: 7 shows as 007, while 1234 stays
  // 1234.
  return AppText("CTW_Remove_Question",
                 "Remove instrument %1 \"%2\" from the network? Its master log stays in the document's folder.")
      .arg(address, 3, 10, QLatin1Char('0'))
      .arg(QString::fromStdWString(name));
}

QString LoginOutcomeText(bool supervisor, bool loggedIn) {
  const QString role =
      supervisor ? AppText("CTW_Role_Supervisor", "supervisor") : AppText("CTW_Role_User", "user");
  return loggedIn ? AppText("CTW_Logged_In", "Logged in as %1.").arg(role)
                  : AppText("CTW_Login_Wrong", "Wrong password: not logged in as %1.").arg(role);
}

QString ReasonText(Reason reason) {
  switch (reason) {
    case Reason::None:
      return {};
    case Reason::NotOpen:
      return AppText("CTW_Reason_Not_Open", "No network is open");
    case Reason::NoAccess:
      return AppText("CTW_Reason_No_Access", "Log in first: Edit, User login");
    case Reason::LineBusy:
      return AppText("CTW_Reason_Line_Busy", "The serial line is busy; try again");
    case Reason::Invalid:
      return AppText("CTW_Reason_Invalid", "The value or the request is not valid");
    case Reason::InputOutput:
      return AppText("CTW_Reason_Input_Output", "The file or the device cannot be read or written");
    case Reason::OtherOpen:
      return AppText("CTW_Reason_Other_Open", "Close the open network first");
  }
  return {};
}

// A successful result gives an empty text, whatever its code.
QString ReasonText(const Result& result) { return result ? QString() : ReasonText(result.Code()); }

}  // namespace Velmara
