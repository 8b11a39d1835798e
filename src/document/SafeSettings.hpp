#pragma once
// The settings of one instrument as a settings file stores them.

#include <string>
#include <string_view>

#include "values/RTType.hpp"

namespace Velmara {

// One value holder per setting parameter of a model, in model order; empty holders allowed.
using InstrParValues = InstrPars;

struct SafeSettings {
  std::wstring code_;
  InstrParValues set_;
};

// The whole settings file text ("SafeSet"); the catalogue gives the parameters of code_.
std::string SettingsToXml(const SafeSettings& settings);
// Throws on a malformed file, an unknown model (InstrBadRef), a count or an "id" that does
// not match the catalogue (assertion), or a value text its type cannot read.
SafeSettings SettingsFromXml(std::string_view text);

}  // namespace Velmara
