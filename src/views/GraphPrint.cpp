#include "views/GraphPrint.hpp"

#include <cwctype>

#include "history/HistoryTime.hpp"

namespace Velmara {

namespace {

std::wstring ThreeDigits(int address) { return std::to_wstring(1000 + address % 1000).substr(1); }

}  // namespace

std::wstring GraphPdfFileName(int address, const std::wstring& name, std::time_t from, std::time_t to) {
  std::wstring safe = name;
  for (wchar_t& c : safe)
    if (!std::iswalnum(static_cast<wint_t>(c)) && c != L'-' && c != L'_') c = L'_';
  const wchar_t* stamp = L"%Y_%m_%d_%H_%M_%S";
  return L"Plot_" + ThreeDigits(address) + L"_" + safe + L"_" + HistoryDateText(from, stamp) + L"_" +
         HistoryDateText(to, stamp) + L".pdf";
}

std::wstring GraphPdfLogText(int address, const std::wstring& name, const std::wstring& path) {
  return L"No printer: plot of " + ThreeDigits(address) + L" " + name + L" written to " + path;
}

}  // namespace Velmara
