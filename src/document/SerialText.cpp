/*
 * Keeps the serial troubleshooting text as a bounded ring of lines, each stamped with the local
 * time at which the append started it. The oldest line is dropped whenever the ring is full and a
 * new line must start.
 */
#include "document/SerialText.hpp"

#include <cstdio>

#include "base/TimeStamp.hpp"

namespace Velmara {

namespace {

// The stamp is 10 characters plus the terminator, so 16 wide characters leave room; for 09:05:03
// it gives L"09:05:03_ ".
std::wstring Prefix(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"%02d:%02d:%02d_ ", local.tm_hour, local.tm_min, local.tm_sec);
  return buffer;
}

}  // namespace

// Drops the oldest line first when kMaxLines are held, so Size() never exceeds kMaxLines; started_
// counts every line, dropped or not.
bool SerialText::StartLine(const std::wstring& prefix) {
  bool dropped = false;
  if (lines_.size() >= kMaxLines) {
    lines_.pop_front();
    dropped = true;
  }
  lines_.push_back(prefix);
  ++started_;
  return dropped;
}

bool SerialText::Append(std::wstring_view text, std::time_t now) {
  // An empty text starts no line and never drops one.
  if (text.empty()) return false;
  const std::wstring prefix = Prefix(now);
  bool dropped = false;
  // Guarantees lines_.back() exists for the loop below.
  if (lines_.empty()) dropped |= StartLine(prefix);
  for (const wchar_t c : text) {
    // A CR LF pair starts two lines, the first of them left holding only the prefix.
    if (c == L'\r' || c == L'\n') {
      dropped |= StartLine(prefix);
      continue;
    }
    // The 10-character prefix counts toward kMaxLineChars, so a 2000-character text without breaks
    // fills lines of 990, 990 and 20 characters.
    if (lines_.back().size() >= kMaxLineChars) dropped |= StartLine(prefix);
    lines_.back().push_back(c);
  }
  return dropped;
}

bool SerialText::Append(std::wstring_view text) { return Append(text, NowSeconds()); }

}  // namespace Velmara
