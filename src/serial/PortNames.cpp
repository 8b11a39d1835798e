/*
 * Resolves the program's port names to device paths and reads port settings from a per-user INI
 * file. DevicePathOf tries, in order, an absolute path, a COMn variable in the environment, the
 * settings file, and a ttyS default. The environment lookup is a parameter; the overloads without
 * one use the process environment. The file is read again at every call.
 */
#include "serial/PortNames.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace Velmara::SerComm {

namespace {

// Only space, tab, CR and LF count as blanks.
std::string Trim(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The port number of "COMn", or 0 when the name has another shape.
int ComNumber(std::string_view name) {
  // A size of 4 to 6 allows one to three digits, "COM1" to "COM999". "COM", "COM1234" and names
  // with non-digits give 0, and so does "COM0".
  if (name.size() < 4 || name.size() > 6 || !EqualNoCase(name.substr(0, 3), "COM")) return 0;
  int n = 0;
  for (char c : name.substr(3)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The value of key in [section] of an INI file; a quoted value loses its quotes.
std::optional<std::string> IniValue(const std::filesystem::path& file, std::string_view section,
                                    std::string_view key) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    line = Trim(line);
    // Only whole lines starting with ';' or '#' are comments; text after a value stays part of
    // that value.
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      // The section name is compared as written between the brackets, so "[ Ports ]" does not
      // match "Ports". A header without its closing bracket leaves every section.
      inSection = line.back() == ']' && EqualNoCase(line.substr(1, line.size() - 2), section);
      continue;
    }
    const auto eq = line.find('=');
    if (!inSection || eq == std::string::npos) continue;
    // The first matching key in the section decides the result.
    if (!EqualNoCase(Trim(line.substr(0, eq)), key)) continue;
    std::string value = Trim(line.substr(eq + 1));
    // Quotes are removed only when the value both starts and ends with one; a lone '"' is kept.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // An empty value returns none at once; a later duplicate of the key is never reached.
    if (value.empty()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::optional<std::string> ProcessEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  // An empty variable counts as unset.
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

}  // namespace

std::filesystem::path UserSettingsFile(const EnvLookup& env) {
  // XDG_CONFIG_HOME takes precedence over HOME.
  if (auto xdg = env("XDG_CONFIG_HOME")) return std::filesystem::path(*xdg) / "Velmara" / "NorvaneMonitor.conf";
  if (auto home = env("HOME"))
    return std::filesystem::path(*home) / ".config" / "Velmara" / "NorvaneMonitor.conf";
  return {};
}

std::string DevicePathOf(std::string_view portName, const EnvLookup& env,
                         const std::filesystem::path& settingsFile) {
  // An absolute path comes back unchanged.
  if (!portName.empty() && portName.front() == '/') return std::string(portName);
  const int n = ComNumber(portName);
  // Names that are not COMn, and COM0, come back unchanged.
  if (n < 1) return std::string(portName);
  // The key is rebuilt from the number, so "com01" looks up NORVANE_COM1 and COM1.
  const std::string key = "COM" + std::to_string(n);
  if (auto fromEnv = env("NORVANE_" + key)) return *fromEnv;
  if (!settingsFile.empty())
    if (auto fromFile = IniValue(settingsFile, "Ports", key)) return *fromFile;
  // COM1 maps to /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(n - 1);
}

std::string DevicePathOf(std::string_view portName) {
  return DevicePathOf(portName, ProcessEnv, UserSettingsFile(ProcessEnv));
}

int OpenDiscardMs(const std::filesystem::path& settingsFile) {
  if (settingsFile.empty()) return kOpenDiscardMsDefault;
  const auto text = IniValue(settingsFile, "Ports", "OpenDiscardMs");
  // More than four characters is rejected before parsing, which also keeps ms from overflowing;
  // "1000" has four.
  if (!text || text->size() > 4) return kOpenDiscardMsDefault;
  int ms = 0;
  for (char c : *text) {
    if (c < '0' || c > '9') return kOpenDiscardMsDefault;
    ms = ms * 10 + (c - '0');
  }
  // Example: "0250" gives 250, while "5000" falls back to 1000.
  return ms <= kOpenDiscardMsDefault ? ms : kOpenDiscardMsDefault;
}

int OpenDiscardMs() { return OpenDiscardMs(UserSettingsFile(ProcessEnv)); }

std::optional<std::string> SettingValue(const std::filesystem::path& file, std::string_view section,
                                        std::string_view key) {
  return IniValue(file, section, key);
}

std::filesystem::path UserSettingsFile() { return UserSettingsFile(ProcessEnv); }

}  // namespace Velmara::SerComm
