/*
 * Computes a page's printable area in whole device pixels, plus the file name and log text for a
 * plot that goes to a PDF instead of a printer.
 */
#include "views/GraphPrint.hpp"

#include <cmath>
#include <cwctype>

#include "history/HistoryTime.hpp"

namespace Velmara {

namespace {

// Adding 1000 and dropping the first digit pads to three digits: address 7 gives 1007 and "007",
// while 1234 keeps its last three as "234".
std::wstring ThreeDigits(int address) { return std::to_wstring(1000 + address % 1000).substr(1); }

// Millimetres per inch.
constexpr double kMmPerInch = 25.4;
// A pixel's millionth is the rounding of the page's millimetres, not a pixel short.
constexpr double kPixelSlack = 1e-6;

// E.g. 297 mm at 600 dpi is 7015.75 pixels, floored to 7015; 25.4 mm at 100 dpi lands on 100 even
// if the division comes out a hair below it.
int WholePixels(double mm, double dpi) { return static_cast<int>(std::floor(mm * dpi / kMmPerInch + kPixelSlack)); }

}  // namespace

GraphPageArea GraphPageAreaOf(double widthMm, double heightMm, double dpiX, double dpiY) {
  // Written negated so that a NaN size or resolution also yields the empty area.
  if (!(widthMm > 0 && heightMm > 0 && dpiX > 0 && dpiY > 0)) return {};
  const GraphPageArea area{WholePixels(widthMm, dpiX), WholePixels(heightMm, dpiY), dpiY};
  if (area.width_ <= 0 || area.height_ <= 0) return {};
  return area;
}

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
