/*
 * Joins repeated keys into one quoted, comma-separated text for error messages.
 */
#include "catalogue/KeyedTable.hpp"

namespace Velmara {

std::wstring RepetitionText(const std::vector<std::wstring>& keys) {
  std::wstring text;
  for (const auto& key : keys) text += L"'" + key + L"',";
  if (!text.empty()) text.pop_back();  // the final comma
  return text;
}

}  // namespace Velmara
