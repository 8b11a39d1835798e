/*
 * Runs the start-up load of the dictionary and catalogue and turns any failure into a logged text
 * that ends the program. Tables are cleared before loading, and again on any failure, so a failed
 * load leaves no partial catalogue.
 */
#include "catalogue/LoadXmlResources.hpp"

#include "base/LockedLog.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/ParamTables.hpp"
#include "catalogue/XmlPlatformScope.hpp"

namespace Velmara {
namespace {

constexpr const wchar_t* kRepeated =
    L" unique keys repeated!!! Closing the application. Repetition list: ";

// Logs the text and returns it, so a failing step can both report and end the sequence in one
// statement.
std::wstring Fail(std::wstring text) {
  LogError(text + L"\n");
  return text;
}

// Returns an empty text on success, otherwise the text of the first failure. The checks on the
// program's own tokens and on the dictionary run before any catalogue table.
std::wstring RunSequence(const std::filesystem::path& folder, bool verbose) {
  if (const std::wstring repeated = TokenRepetitionText(); !repeated.empty())
    return Fail(
        L"StaticDictInd unique tokens repeated!!! Closing the application. Repetition list: " +
        repeated);

  LogActivity(std::wstring_view(L"\nLoading the dictionary ..."));
  if (!LoadDictionary(folder, verbose))
    return Fail(L"Dictionary load failed!!! Closing the application");
  LogActivity(std::wstring_view(L" ... dictionary loaded ok!"));

  LogActivity(std::wstring_view(L"\nTesting dictionary completeness ..."));
  if (!DictionaryIsComplete())
    return Fail(L"Dictionary completeness failed!!! Closing the application");
  LogActivity(std::wstring_view(L" ... dictionary completeness ok!"));

  // The order of the steps matters: sub groups resolve groups, parameters resolve sub groups and
  // rems, and instruments resolve parameters.
  struct Step {
    bool (*load_)(const std::filesystem::path&, bool);
    std::wstring (*repetitions_)();
    const wchar_t* name_;
  };
  const Step steps[] = {
      {LoadGroups, [] { return Groups().RepetitionText(); }, L"Group"},
      {LoadGroupSubs, [] { return GroupSubs().RepetitionText(); }, L"Sub group"},
      {LoadRems, [] { return Rems().RepetitionText(); }, L"Rem"},
      {LoadParams, [] { return Params().RepetitionText(); }, L"Parameter"},
      {LoadInstruments, [] { return Instrs().RepetitionText(); }, L"Instrument"},
  };
  for (const Step& step : steps) {
    if (!step.load_(folder, verbose))
      return Fail(std::wstring(step.name_) + L" load failed!!! Closing the application");
    // Repeated keys are checked after each load and are fatal here, even though the loaders only
    // record them.
    if (const std::wstring repeated = step.repetitions_(); !repeated.empty())
      return Fail(std::wstring(step.name_) + kRepeated + repeated);
  }
  return std::wstring();
}

}  // namespace

void ClearCatalogue() {
  ClearInstrTables();
  ClearParamTables();
  ClearDictionary();
}

std::wstring LoadXmlResources(const std::filesystem::path& folder, bool verbose) {
  std::wstring result;
  try {
    ClearCatalogue();
    const XmlPlatformScope platform;
    result = RunSequence(folder, verbose);
  } catch (...) {
    result = L"Unexpected error loading XML resources!!! Closing the application";
    LogError(result + L"\n");
  }
  // Clears what a partly completed load left behind.
  if (!result.empty()) ClearCatalogue();
  return result;
}

}  // namespace Velmara
