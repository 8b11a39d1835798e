#pragma once
// The framework's status-bar prompts and their dictionary tokens: the program's compiled-in
// string table and the table from prompt text to token position built from it.

#include <cstddef>
#include <string>
#include <utility>

namespace Velmara {

// The string-table text of a command or string number ("prompt\ntooltip"), or null when the
// program has none for that number.
const wchar_t* StringTableText(int number);
// The status-bar prompt of a number: its string-table text up to the first line break;
// empty when the program has none.
std::wstring StringTablePrompt(int number);

// (found, token position) for a status-bar prompt text (the part before the first line
// break). Builds the table at the first call; DictBadPos when the dictionary lacks a
// prompt token (it cannot once the completeness test has passed).
std::pair<bool, std::size_t> PromptTranslation(const std::wstring& prompt);

// Forgets the table; the next PromptTranslation builds it from the current dictionary.
void ClearPromptTable();

}  // namespace Velmara
