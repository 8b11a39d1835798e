/*
 * Loads the shipped catalogue once with the activity and serial logs muted, and finds the
 * catalogue code with the most parameters. It also gives a node its parameters' default values as
 * its latest settings or readings. Function-local statics mean the load and the search each run
 * only on their first call. LargestModel calls LoadShippedResources itself, so it works in any
 * call order.
 */
#include "BenchModels.hpp"

#include <string_view>

#include "base/LockedLog.hpp"
#include "base/ProgramFolder.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/LoadXmlResources.hpp"

namespace Velmara {

bool LoadShippedResources() {
  static const bool loaded = [] {
    ActivityLog().SetTap([](std::string_view) {});
    SerCommLog().SetTap([](std::string_view) {});
    return LoadXmlResources(ResourceFolder(), false).empty();
  }();
  return loaded;
}

const std::wstring& LargestModel() {
  static const std::wstring best = [] {
    std::wstring code;
    // An empty code means the resources did not load, and callers test for that.
    if (!LoadShippedResources()) return code;
    std::size_t most = 0;
    for (const auto& c : InstrCodes()) {
      const std::size_t n = InstrByCode(c)->Params().size();
      // The comparison is strict, so on a tie the first code in InstrCodes order is kept.
      if (n > most) {
        most = n;
        code = c;
      }
    }
    return code;
  }();
  return best;
}

const std::wstring& LargestModelOrSkip(benchmark::State& state) {
  const std::wstring& code = LargestModel();
  if (code.empty()) state.SkipWithError("the shipped resources did not load");
  return code;
}

InstrPars KnowDefaultSettings(Node& node) {
  InstrPars settings;
  // The defaults are collected in SettingPositions order, and LatestSettings receives them in that
  // same order.
  for (std::size_t pos : node.SettingPositions()) settings.push_back(node.Params()[pos]->DefaultValue());
  node.LatestSettings(settings);
  return settings;
}

InstrPars KnowDefaultReadings(Node& node) {
  InstrPars readings;
  for (std::size_t pos : node.ReadingPositions()) readings.push_back(node.Params()[pos]->DefaultValue());
  node.LatestReadings(readings);
  return readings;
}

}  // namespace Velmara
