#pragma once
// Maps the program's port names ("COM1") to device paths on this system.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Velmara::SerComm {

using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The per-user settings file: $XDG_CONFIG_HOME/Velmara/NorvaneMonitor.conf, or
// ~/.config/Velmara/NorvaneMonitor.conf; empty when neither variable is set.
std::filesystem::path UserSettingsFile(const EnvLookup& env);

// The value of key in [section] of an INI file such as the settings file (names compared
// without letter case; a quoted value loses its quotes); none when absent or empty.
std::optional<std::string> SettingValue(const std::filesystem::path& file, std::string_view section,
                                        std::string_view key);
// The user's settings file for the process's environment.
std::filesystem::path UserSettingsFile();

// Device path of a port name. A name starting with "/" is already a path. "COMn" (n >= 1,
// any letter case) resolves, first match wins, to: the variable NORVANE_COMn; the key
// COMn of section [Ports] in the settings file; /dev/ttyS(n-1). Any other name is kept.
std::string DevicePathOf(std::string_view portName, const EnvLookup& env,
                         const std::filesystem::path& settingsFile);
// The same with the process's environment and the user's settings file.
std::string DevicePathOf(std::string_view portName);

// How long, in milliseconds, a port open waits for a stray byte to discard: the key
// OpenDiscardMs of section [Ports] in the settings file, 0 to 1000, default 1000 (also
// for a value out of range or not a number). 0 flushes the input buffer instead of waiting.
inline constexpr int kOpenDiscardMsDefault = 1000;
int OpenDiscardMs(const std::filesystem::path& settingsFile);
// The same from the user's settings file, read at every call (a change applies to the
// next open).
int OpenDiscardMs();

}  // namespace Velmara::SerComm
