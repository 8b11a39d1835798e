#pragma once
// Load of a settings file into the program form: read, refuse another model, mix with the
// instrument's settings and keep its own network address. Nothing is sent.

#include <string>

#include "document/SettingsFile.hpp"
#include "network/Node.hpp"

namespace Velmara {

struct FormLoadResult {
  bool ok_ = false;
  InstrParValues settings_;  // the mixed values to show, settings order
  std::wstring message_;     // for the user when the load is refused without an error box
};

// Runs LoadSettings (the file dialog and the error reports of the settings files go through
// ui), then MixSettings with the node's current settings as old values when it has them and
// the supervisor right as take-all-new, then puts the instrument's own address into every
// IsMaNetAdd setting. A file of another model is refused with a message naming both models.
FormLoadResult LoadFormSettings(const Node& node, int address, bool supervisor,
                                const SettingsUi& ui);

// "The settings file is for model X; this instrument is model Y. Nothing was loaded."
std::wstring OtherModelMessage(const std::wstring& fileModel, const std::wstring& ownModel);

// Why a sound file could not be mixed into the instrument's settings, naming what stopped
// it: "Nothing was loaded: no settings have been received from the instrument yet; you have
// no supervisor rights; these fields are not free: Setpoint, Band." Only the conditions that
// hold are named; at most five fields, then how many more ("(+2)").
std::wstring MixRefusedMessage(const Node& node, bool settingsReceived, bool supervisor);

// Sets every IsMaNetAdd setting of the values (settings order) to the address.
void KeepOwnAddress(const ParList& params, InstrParValues& settings, int address);

}  // namespace Velmara
