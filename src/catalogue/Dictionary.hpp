#pragma once
// The dictionary: languages, the token list and one translation per token and language.
// Filled once by LoadDictionary, read-only afterwards; only the current language changes,
// on the main thread.

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CatalogueErrors.hpp"
#include "catalogue/StaticDictInd.hpp"

namespace Velmara {

// (language id, language name shown to the user), in "tblLng.xml" order.
using LanguageList = std::vector<std::pair<std::wstring, std::wstring>>;

// Reads "tblLng.xml", "tblToTranslate.xml" and one "chkTrTo_" + id + ".xml" per language,
// starting from an empty dictionary. False when a file cannot be parsed; DictNotInit when a
// language file has a wrong number of translations; DictBadPos for an unknown token.
bool LoadDictionary(const std::filesystem::path& folder, bool verbose);
// Empties the dictionary and the prompt table and selects language 0.
void ClearDictionary();

// True when every registered program token is in the token list.
bool DictionaryIsComplete();

// The token's text in the current language; DictBadPos when it is not a token.
std::wstring Translate(const std::wstring& token);
std::wstring Translate(const StaticDictInd& token);
// The text at a dictionary position in the current language; std::out_of_range outside.
std::wstring TextAt(std::size_t pos);
std::wstring TextAtIn(std::size_t pos, std::size_t language);
// DictBadPos when it is not a token.
std::size_t TokenPosition(const std::wstring& token);
std::size_t TokenPosition(const StaticDictInd& token);
// (found, position), never throws.
std::pair<bool, std::size_t> FindToken(const std::wstring& token);

int CurrentLanguage();
// Takes the number when it is a language's (compared unsigned), else selects language 0.
void SetCurrentLanguage(int language);
const LanguageList& Languages();

}  // namespace Velmara
