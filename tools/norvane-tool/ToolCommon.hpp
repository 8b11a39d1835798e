#pragma once
// Shared pieces of the command-line companion's commands.

#include <filesystem>
#include <string>

namespace Velmara::Tool {

// Loads the catalogue and dictionary from the resource folder (the "XML" folder beside
// the binary unless NORVANE_XML names another). Prints the failure text and returns
// false when the load fails.
bool LoadCatalogue();

// Selects the language with the given id ("en", "it"); false with a message when unknown.
bool SelectLanguage(const std::string& id);

// Console output of wide texts, always as UTF-8.
void Print(const std::wstring& text);
void PrintError(const std::wstring& text);

}  // namespace Velmara::Tool
