/*
 * Holds the loaded translation tables in one process-wide state and answers lookups from it.
 * LoadDictionary reads the language list, then the token list, then one translation file per
 * language. It fills a table indexed by language and by each token's record position in the token
 * list. Translate and TextAt then read that table for the current language, and
 * DictionaryIsComplete checks that each text registered by the StaticDictInd objects was loaded.
 */
#include "catalogue/Dictionary.hpp"

#include <atomic>
#include <stdexcept>
#include <unordered_map>

#include "base/LockedLog.hpp"
#include "base/Utf8.hpp"
#include "catalogue/PromptTable.hpp"
#include "catalogue/RecordReader.hpp"
#include "catalogue/XmlFields.hpp"
#include "catalogue/XmlParse.hpp"

namespace Velmara {
namespace {

struct DictState {
  LanguageList languages_;
  // Maps a token's text to its record index in tblToTranslate.xml, which is also its column in
  // every translations_ row.
  std::unordered_map<std::wstring, std::size_t> tokens_;
  std::vector<std::vector<std::wstring>> translations_;  // [language][token position]
  // Written by the main thread; atomic so that a reader on another thread stays defined.
  std::atomic<int> current_{0};
};

DictState& Dict() {
  static DictState state;
  return state;
}

// Treats the narrow form of the path as UTF-8, for use in log and error text.
std::wstring WideName(const std::filesystem::path& file) { return FromUtf8(file.string()); }

}  // namespace

void ClearDictionary() {
  DictState& d = Dict();
  d.languages_.clear();
  d.tokens_.clear();
  d.translations_.clear();
  d.current_ = 0;
  ClearPromptTable();
}

bool LoadDictionary(const std::filesystem::path& folder, bool verbose) {
  // Starts from empty so nothing from an earlier load survives. A false return or a throw part way
  // leaves whatever was filled up to that point.
  ClearDictionary();
  DictState& d = Dict();

  const auto lngFile = folder / "tblLng.xml";
  {
    const auto parsed = ParseXmlFile(lngFile);
    if (parsed->Document() == nullptr) return false;
    const std::wstring name = WideName(lngFile);
    const auto records = ElementsNamed(parsed->Document(), u"lng");
    for (std::size_t i = 0; i < records.size(); ++i) {
      const RecordReader rec(*records[i], name, i);
      d.languages_.emplace_back(rec.Text(u"lngId"), rec.Text(u"lngLoc"));
    }
  }
  // Gives one row per language, in file order, so row n belongs to languages_[n].
  d.translations_.assign(d.languages_.size(), {});

  const auto tokFile = folder / "tblToTranslate.xml";
  std::size_t tokenCount = 0;
  {
    const auto parsed = ParseXmlFile(tokFile);
    if (parsed->Document() == nullptr) return false;
    const std::wstring name = WideName(tokFile);
    const auto records = ElementsNamed(parsed->Document(), u"tokId");
    for (std::size_t i = 0; i < records.size(); ++i) {
      auto token = FirstChildText(*records[i]);
      if (!token) {
        const std::wstring where = name + L", record " + std::to_wstring(i) + L": empty \"tokId\"";
        LogError(L"    " + where + L"\n");
        throw std::runtime_error(ToUtf8(where));
      }
      d.tokens_[*token] = i;  // a token listed twice keeps its last position
    }
    // Uses the record count, not the map size. With a repeated token, the earlier position keeps
    // an empty string, and each language file must still match the full count.
    tokenCount = records.size();
  }
  for (auto& list : d.translations_) list.assign(tokenCount, std::wstring());

  for (std::size_t n = 0; n < d.languages_.size(); ++n) {
    // For the language id "de" this reads chkTrTo_de.xml from the same folder.
    const auto trFile = folder / ("chkTrTo_" + ToUtf8(d.languages_[n].first) + ".xml");
    const auto parsed = ParseXmlFile(trFile);
    if (parsed->Document() == nullptr) return false;
    const std::wstring name = WideName(trFile);
    const auto records = ElementsNamed(parsed->Document(), u"trTok");
    // Each language file must hold exactly one trTok per tokId record; for example, 3 tokens with
    // 2 translations throws DictNotInit.
    if (records.size() != tokenCount) {
      LogError(L"    " + name + L": " + std::to_wstring(records.size()) + L" translations for " +
               std::to_wstring(tokenCount) + L" tokens\n");
      throw DictNotInit();
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
      const RecordReader rec(*records[i], name, i);
      const std::wstring token = rec.Text(u"tokRef");
      const auto it = d.tokens_.find(token);
      if (it == d.tokens_.end()) {
        rec.ReportUnknown(u"tokRef", token, L"token");
        throw DictBadPos();
      }
      rec.Require(u"tokTr");
      const auto text = FirstChildText(*FirstElementNamed(records[i], u"tokTr"));
      // A tokTr element with no text becomes "_"; a position that no trTok names stays an empty
      // string.
      d.translations_[n][it->second] = text.value_or(L"_");
    }
  }

  if (verbose) {
    ActivityLog() << L"\nLanguages: " << d.languages_.size();
    for (const auto& [id, lngName] : d.languages_)
      ActivityLog() << L"\n  " << id << L" : " << lngName;
    ActivityLog() << L"\nTokens: " << tokenCount;
  }
  return true;
}

bool DictionaryIsComplete() {
  const DictState& d = Dict();
  // With an empty registry this returns true.
  for (const auto& token : RegisteredTokens())
    if (d.tokens_.find(token) == d.tokens_.end()) return false;
  return true;
}

std::pair<bool, std::size_t> FindToken(const std::wstring& token) {
  const DictState& d = Dict();
  const auto it = d.tokens_.find(token);
  if (it == d.tokens_.end()) return {false, 0};
  return {true, it->second};
}

std::size_t TokenPosition(const std::wstring& token) {
  const auto [found, pos] = FindToken(token);
  if (!found) throw DictBadPos();
  return pos;
}

std::size_t TokenPosition(const StaticDictInd& token) { return TokenPosition(token.Text()); }

std::wstring TextAtIn(std::size_t pos, std::size_t language) {
  // at() throws std::out_of_range for a language or position outside the loaded tables, including
  // any call before a load.
  return Dict().translations_.at(language).at(pos);
}

std::wstring TextAt(std::size_t pos) {
  return TextAtIn(pos, static_cast<std::size_t>(Dict().current_.load()));
}

std::wstring Translate(const std::wstring& token) { return TextAt(TokenPosition(token)); }

std::wstring Translate(const StaticDictInd& token) { return Translate(token.Text()); }

int CurrentLanguage() { return Dict().current_; }

void SetCurrentLanguage(int language) {
  DictState& d = Dict();
  // The unsigned cast pushes negative values past the size, so -1 falls back to 0, as does any
  // index at or above the count. With no languages loaded every value gives 0, and TextAt then
  // throws.
  d.current_ = static_cast<unsigned>(language) < d.languages_.size() ? language : 0;
}

const LanguageList& Languages() { return Dict().languages_; }

}  // namespace Velmara
