#pragma once
// The document's serial troubleshooting text: a ring of time-prefixed lines that the serial
// troubleshooting view shows.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

namespace Velmara {

class SerialText {
 public:
  static constexpr std::size_t kMaxLines = 10000;
  static constexpr std::size_t kMaxLineChars = 1000;  // prefix included

  // Appends the text: every carriage return or line feed ends the current line and starts
  // a new one, a line that reaches the length limit goes on in a new line, and every new
  // line starts with "HH:MM:SS_ " (local time `now`). True when old lines were dropped to
  // make room.
  bool Append(std::wstring_view text, std::time_t now);
  bool Append(std::wstring_view text);

  // Drops every line; Started() keeps counting.
  void Clear() { lines_.clear(); }

  std::size_t Size() const { return lines_.size(); }
  // 0 is the oldest line held.
  const std::wstring& Line(std::size_t index) const { return lines_.at(index); }
  // Lines started since the text was made, dropped ones included: the difference between
  // two readings is how many lines the appends between them started.
  std::uint64_t Started() const { return started_; }

 private:
  bool StartLine(const std::wstring& prefix);

  std::deque<std::wstring> lines_;
  std::uint64_t started_ = 0;
};

}  // namespace Velmara
