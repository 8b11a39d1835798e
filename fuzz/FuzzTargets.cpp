/*
 * Shared setup, registry and failure report of the fuzz targets. Prepare silences three logs and
 * loads the catalogue, Targets pairs each entry point with the name its corpus folder uses, and
 * Violated prints the broken invariant and aborts.
 */
#include "FuzzTargets.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "base/LockedLog.hpp"
#include "catalogue/LoadXmlResources.hpp"

namespace Velmara::Fuzz {

void Prepare() {
  static std::once_flag once;
  // call_once lets both the libFuzzer initialiser and the replay tool call this without loading
  // twice.
  std::call_once(once, [] {
    // Every rejected input writes error-log entries: dropped, or the run would be all I/O.
    for (LockedLog* log : {&ErrorLog(), &ActivityLog(), &SerCommLog()})
      log->SetTap([](std::string_view) {});
    const std::wstring failure = LoadXmlResources(NV_RESOURCES_DIR, false);
    // An empty result from the loader means success; anything else is its failure text.
    if (!failure.empty()) {
      std::fprintf(stderr, "cannot load the catalogue from %s\n", NV_RESOURCES_DIR);
      // Aborting here keeps any run from starting without a catalogue.
      std::abort();
    }
  });
}

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"intel_hex", IntelHex},           {"xml_document", XmlDocument},
      {"legacy_document", LegacyDocument}, {"settings_file", SettingsFile},
      {"history_reader", HistoryReader}, {"catalogue", Catalogue},
  };
  return targets;
}

void Violated(const char* target, const std::string& what) {
  std::fprintf(stderr, "fuzz target %s: invariant broken: %s\n", target, what.c_str());
  std::abort();
}

}  // namespace Velmara::Fuzz
