#pragma once
// Visible texts of the windowed program: the dictionary's translation of a token in the
// current language, or the given text where the dictionary has no such token.

#include <QString>

#include <string>

#include "base/Result.hpp"

#include "framework/TextProvider.hpp"

namespace Velmara {

QString AppText(const char* token, const char* fallback = "");
// What the framework asks for menu, tool bar and dialog texts.
TextProvider DictionaryTexts();
// A popup or item text as the menus show it: at most 100 characters.
QString MenuText(const QString& text);
// The status-line prompt of a command, in English as the string table holds it; empty when
// the table has none.
QString CommandPrompt(int id);
// A message of the main status line as it is shown: a prompt the dictionary knows, in the
// current language; any other text unchanged.
QString TranslatedPrompt(const QString& text);

// The question Remove asks before an instrument leaves the network: "Remove instrument 007
// "Cold room" from the network? Its master log stays in the document's folder."
QString RemoveQuestion(int address, const std::wstring& name);

// What a login with a password ends in: "Logged in as user." or "Wrong password: not
// logged in as supervisor."
QString LoginOutcomeText(bool supervisor, bool loggedIn);

// Why a command was refused or failed, in the current language: "Log in first: Edit, User
// login", "The serial line is busy; try again", "Close the open network first"...; empty
// for Reason::None.
QString ReasonText(Reason reason);
// The reason of a failed result as the user reads it: its translated text.
QString ReasonText(const Result& result);

}  // namespace Velmara
