/*
 * Formats a time as epoch seconds, then local clock time and month/day/two-digit year, with a wide
 * copy for wide logs.
 */
#include "base/TimeStamp.hpp"

#include <cstdio>

namespace Velmara {

std::time_t NowSeconds() { return std::time(nullptr); }

std::string TimeStampTextA(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lld %02d:%02d:%02d %02d/%02d/%02d", static_cast<long long>(when),
                local.tm_hour, local.tm_min, local.tm_sec, local.tm_mon + 1, local.tm_mday,
                (local.tm_year + 1900) % 100);
  return buf;
}

std::string TimeStampTextA() { return TimeStampTextA(NowSeconds()); }

std::wstring TimeStampText(std::time_t when) {
  const std::string narrow = TimeStampTextA(when);
  // Widening byte by byte is exact: the text holds only digits, spaces, ':' and '/'.
  return std::wstring(narrow.begin(), narrow.end());
}

std::wstring TimeStampText() { return TimeStampText(NowSeconds()); }

}  // namespace Velmara
