#pragma once
// Saving, loading and mixing the settings of one instrument ("vlxs" files).

#include <ctime>
#include <functional>
#include <string>

#include "document/SafeSettings.hpp"
#include "network/Node.hpp"

namespace Velmara {

inline constexpr const wchar_t* kSettingsExtension = L"vlxs";

// What the windows supply: the file dialog (proposed name with extension, save or open
// mode; the chosen path, or empty when cancelled) and the error message box.
struct SettingsUi {
  std::function<std::wstring(const std::wstring& proposed, bool save)> pickFile_;
  std::function<void()> errorBox_;
};

// Asks for a file and writes it atomically; reports its own errors.
void SaveSettings(Node& n, int add, const InstrParValues& set, const SettingsUi& ui);
// Asks for a file and reads it; true (and `set` replaced) when it belongs to the node's model.
bool LoadSettings(Node& n, int add, InstrParValues& set, const SettingsUi& ui);

// Free settings take the new value, the others the old one (when `oldV` is given). True
// when every mixed value was filled. Inconsistent lengths are assertion failures.
bool MixSettings(const Node& n, const InstrParValues* oldV, const InstrParValues& newV,
                 InstrParValues& mixed, bool takeAllNew);

// "007_K631B5_2011_03_04_09_05_03": address, model code, local time.
std::wstring SettingsFileName(const Node& n, int add);
std::wstring SettingsFileName(const Node& n, int add, std::time_t when);

}  // namespace Velmara
