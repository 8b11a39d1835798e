/*
 * Holds helpers that the commands share: UTF-8 console output, loading the catalogue from a
 * resource folder, and choosing the current language by its id.
 */
#include "ToolCommon.hpp"

#include <cstdio>
#include <cstdlib>

#include "base/ProgramFolder.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/LoadXmlResources.hpp"

namespace Velmara::Tool {

void Print(const std::wstring& text) { std::fputs(ToUtf8(text).c_str(), stdout); }

void PrintError(const std::wstring& text) { std::fputs(ToUtf8(text).c_str(), stderr); }

bool LoadCatalogue() {
  // An empty NORVANE_XML counts as unset, so the default resource folder is used.
  const char* custom = std::getenv("NORVANE_XML");
  const std::filesystem::path folder = custom != nullptr && *custom != '\0'
                                           ? std::filesystem::path(custom)
                                           : ResourceFolder();
  const std::wstring failure = LoadXmlResources(folder, false);
  if (failure.empty()) return true;
  // The search note is appended only when the default folder was tried, since a set variable names
  // the one folder that was looked at.
  PrintError(L"norvane-tool: " + failure + (custom != nullptr && *custom != '\0' ? L"" : FromUtf8(ResourceSearchNote())) +
             L"\n");
  return false;
}

bool SelectLanguage(const std::string& id) {
  const std::wstring wid = FromUtf8(id);
  const auto& languages = Languages();
  // The position in Languages() becomes the current language; the first matching id wins.
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].first == wid) {
      SetCurrentLanguage(static_cast<int>(i));
      return true;
    }
  }
  PrintError(L"norvane-tool: unknown language '" + wid + L"'\n");
  return false;
}

}  // namespace Velmara::Tool
