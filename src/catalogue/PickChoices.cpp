/*
 * Builds the pick-list entries for instrument addresses and languages, and turns the user's
 * confirmed or typed text back into an address, type code or language index. Addresses are written
 * as three digits, optionally followed by " - name", and both readers take that form back, using
 * the same mode test against `network` for free and in-use addresses.
 */
#include "catalogue/PickChoices.hpp"

#include <algorithm>
#include <boost/lexical_cast.hpp>

namespace Velmara {

namespace {

constexpr int kFirstAddress = 1;
constexpr int kLastAddress = 254;
constexpr int kFreeAddressMode = 1;

// Left-pads with zeros to three characters: 7 gives "007" and 42 gives "042", while 254 stays as
// it is.
std::wstring ThreeDigits(int address) {
  std::wstring text = std::to_wstring(address);
  return std::wstring(text.size() < 3 ? 3 - text.size() : 0, L'0') + text;
}

}  // namespace

std::vector<std::wstring> InstrPickEntries(const std::map<int, std::wstring>& network, int mode) {
  std::vector<std::wstring> entries;
  for (int address = kFirstAddress; address <= kLastAddress; ++address) {
    const auto node = network.find(address);
    const bool used = node != network.end();
    if (mode == kFreeAddressMode && !used) entries.push_back(ThreeDigits(address));
    if (mode != kFreeAddressMode && used)
      entries.push_back(ThreeDigits(address) + L" - " + node->second);
  }
  return entries;
}

int InstrPickAddress(const std::wstring& text) {
  // Reads the padded prefix that ThreeDigits wrote, so "007 - name" gives 7.
  return boost::lexical_cast<int>(text.substr(0, 3));
}

std::optional<int> InstrPickTyped(const std::wstring& text, const std::map<int, std::wstring>& network,
                                  int mode) {
  std::size_t i = text.find_first_not_of(L' ');
  if (i == std::wstring::npos) return std::nullopt;
  int address = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) address = address * 10 + (text[i] - L'0');
  // Zero digits, or more than three, rejects the text, so "0007" is refused although its value is
  // 7.
  if (digits == 0 || digits > 3) return std::nullopt;
  const std::wstring rest = text.substr(i);
  const std::size_t more = rest.find_first_not_of(L' ');
  // After the digits, only blanks, a "- " or a lone "-" may follow: "7 - x" and "7 -" pass, but
  // "7x" does not.
  if (more != std::wstring::npos && rest.compare(more, 2, L"- ") != 0 && rest.substr(more) != L"-") return std::nullopt;
  if (address < kFirstAddress || address > kLastAddress) return std::nullopt;
  const bool used = network.count(address) != 0;
  // Rejects an address on the wrong side of the mode: in mode 1 an address already in use, and in
  // any other mode a free one.
  if (used == (mode == kFreeAddressMode)) return std::nullopt;
  return address;
}

std::wstring InstrTypeChoice(const std::vector<std::wstring>& codes, const std::wstring& text) {
  return std::find(codes.begin(), codes.end(), text) != codes.end() ? text : std::wstring();
}

std::vector<std::wstring> LanguageEntries(const LanguageList& languages) {
  std::vector<std::wstring> entries;
  for (const auto& [id, name] : languages) entries.push_back(id + L" : " + name);
  return entries;
}

bool LanguageChoice(const std::vector<std::wstring>& entries, const std::wstring& text,
                    int& language) {
  const auto it = std::find(entries.begin(), entries.end(), text);
  if (it == entries.end()) return false;
  const int chosen = static_cast<int>(it - entries.begin());
  // Picking the language that is already current reports no change and leaves `language` as it
  // was.
  if (chosen == language) return false;
  language = chosen;
  return true;
}

}  // namespace Velmara
