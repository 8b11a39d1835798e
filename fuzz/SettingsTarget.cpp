/*
 * Fuzz target for settings files. A refused input returns quietly. Loaded settings must save,
 * reload and save again to the same text, and any exception during that is reported.
 */
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzTargets.hpp"
#include "document/SafeSettings.hpp"

namespace Velmara::Fuzz {

int SettingsFile(const std::uint8_t* data, std::size_t size) {
  SafeSettings loaded;
  try {
    loaded = SettingsFromXml(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (...) {
    return 0;
  }
  std::string saved, again;
  try {
    saved = SettingsToXml(loaded);
    again = SettingsToXml(SettingsFromXml(saved));
  } catch (const std::exception& e) {
    Violated("settings_file", std::string("loaded settings do not save and reload: ") + e.what());
  }
  // The saves are compared with each other, not with the input, whose layout may differ from what
  // the saver writes.
  if (again != saved) Violated("settings_file", "saved, reloaded and saved again, the text differs");
  return 0;
}

}  // namespace Velmara::Fuzz
