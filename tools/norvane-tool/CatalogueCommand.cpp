/*
 * Prints the whole instrument catalogue: it accepts only an optional --lang, loads the catalogue
 * and selects the language. For each model it then prints the model's identity, the counts and
 * image sizes of its reading and setting parameters, one line per parameter and the model's alarm
 * texts. Each parameter line gives the type, flags, range and dialog text.
 */
#include "CatalogueCommand.hpp"

#include <cstdio>
#include <string>

#include "ToolCommon.hpp"
#include "ToolOptions.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/ParamLists.hpp"
#include "catalogue/ParamTables.hpp"
#include "values/ValueText.hpp"

namespace Velmara::Tool {

namespace {

// Joins the names of the flags that are on with commas, in the table's order: a parameter that is
// both read and read-only gives "Read,RO", and one with no flag gives the empty text.
std::wstring Flags(const InstrParPure& p) {
  struct Flag {
    bool on;
    const wchar_t* name;
  };
  const Flag flags[] = {{p.IsRead(), L"Read"},         {p.IsSet(), L"Set"},
                        {p.IsDSt(), L"DSt"},           {p.IsAl(), L"Al"},
                        {p.IsSlave(), L"Slave"},       {p.IsRO(), L"RO"},
                        {p.IsRTC(), L"RTC"},           {p.IsMaNetAdd(), L"MaNetAdd"},
                        {p.IsSlNetAdd(), L"SlNetAdd"}, {p.IsBitMain(), L"BitMain"},
                        {p.IsBitSub(), L"BitSub"},     {p.IsPad(), L"Pad"}};
  std::wstring out;
  for (const auto& f : flags) {
    if (!f.on) continue;
    if (!out.empty()) out += L",";
    out += f.name;
  }
  return out;
}

// Writes the minimum, maximum and default in the range's own value text, as "min..max default
// value".
std::wstring Range(const InstrParPure& p) {
  const auto range = p.Range();
  return ValueToText(*range, range->MinValue(), false) + L".." +
         ValueToText(*range, range->MaxValue(), false) + L" default " +
         ValueToText(*range, range->DefaultValue(), false);
}

// The record and the alarm list are both taken at position pos, while the parameters come from the
// model found by the record's code.
void PrintModel(std::size_t pos) {
  const InstrRec& rec = InstrAt(pos);
  const auto model = InstrByCode(rec.code_);
  const ParList params = model->Params();
  const ParList readings = ReadingParams(params);
  const ParList settings = SettingParams(params);

  Print(L"Model " + rec.code_ + L" (series " + rec.s_ + L", version " + rec.ver_ +
        L", revision " + std::to_wstring(rec.rev_) + L")\n");
  Print(L"  readings: " + std::to_wstring(readings.size()) + L" parameters, image " +
        std::to_wstring(ImageSize(readings)) + L" bytes\n");
  Print(L"  settings: " + std::to_wstring(settings.size()) + L" parameters, image " +
        std::to_wstring(ImageSize(settings)) + L" bytes\n");
  Print(L"  parameters:\n");
  for (const auto& p : params) {
    const ParRec* raw = ParRecordOf(*p);
    Print(L"    " + p->ParID() + L"  " + (raw != nullptr ? raw->ty_ : L"?") + L"  [" + Flags(*p) +
          L"]  " + Range(*p) + L"  \"" + p->DialogText() + L"\"\n");
  }
  Print(L"  alarms:\n");
  const auto& alarms = InstrAlarmPositions(pos);
  // Alarm codes run from 0 to one less than the length of the list; after them, code -1 gives the
  // text printed as "other".
  for (std::size_t code = 0; code < alarms.size(); ++code)
    Print(L"    " + std::to_wstring(code) + L"  " +
          model->AlarmText(static_cast<std::int32_t>(code)) + L"\n");
  Print(L"    other  " + model->AlarmText(-1) + L"\n");
}

}  // namespace

int RunCatalogueCommand(int argc, char** argv) {
  std::string lang;
  // The loop starts at 0, so argv holds only the words after the command; any word other than
  // --lang followed by a value prints the usage and returns 2.
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lang" && i + 1 < argc) {
      lang = argv[++i];
    } else {
      std::fputs(ToolUsage({"catalogue"}).c_str(), stderr);
      return 2;
    }
  }
  // A catalogue that does not load gives 1, and a language that is not found gives 2.
  if (!LoadCatalogue()) return 1;
  if (!lang.empty() && !SelectLanguage(lang)) return 2;

  const auto& codes = InstrCodes();
  Print(std::to_wstring(codes.size()) + L" models\n\n");
  for (std::size_t pos = 0; pos < codes.size(); ++pos) {
    PrintModel(pos);
    Print(L"\n");
  }
  return 0;
}

}  // namespace Velmara::Tool
