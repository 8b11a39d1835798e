#pragma once
// What the instrument, instrument type and language pick dialogs offer and how they read
// the user's confirmed text, without any window.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Dictionary.hpp"

namespace Velmara {

// Entries for addresses 1 to 254 in ascending order: mode 1 the free addresses ("007"),
// any other mode the addresses in use ("007 - name"). `network` maps address to name.
std::vector<std::wstring> InstrPickEntries(const std::map<int, std::wstring>& network, int mode);

// The address of a confirmed text: its first 3 characters as a whole decimal number.
// Throws boost::bad_lexical_cast when they are not one (an empty text, for example).
int InstrPickAddress(const std::wstring& text);

// The address of a text typed into the pick list ("7", " 012 ", "007 - name"): up to three
// digits after optional blanks, then the end or " - ". None when the text is not one, or
// the address is not on offer: mode 1 a free address of 1 to 254, another mode one in use.
std::optional<int> InstrPickTyped(const std::wstring& text, const std::map<int, std::wstring>& network, int mode);

// The code in the list equal to the text (case-sensitive), or the empty text.
std::wstring InstrTypeChoice(const std::vector<std::wstring>& codes, const std::wstring& text);

// One entry per language, in order: id + " : " + name.
std::vector<std::wstring> LanguageEntries(const LanguageList& languages);

// Finds the text among the entries (first match). Sets `language` and returns true only
// when the entry is found and is not the given language.
bool LanguageChoice(const std::vector<std::wstring>& entries, const std::wstring& text,
                    int& language);

}  // namespace Velmara
