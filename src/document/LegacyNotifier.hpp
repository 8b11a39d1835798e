#pragma once
// What the legacy reader tells its caller while it reads: the windows show a message box,
// tests and the command line record the messages.

#include <cstddef>
#include <string>
#include <vector>

namespace Velmara {

inline constexpr const wchar_t* kInvalidVlxFormat = L"Invalid file format while loading vlx document";

class LegacyNotifier {
 public:
  virtual ~LegacyNotifier() = default;
  virtual void Message(const std::wstring& text) = 0;
  // The document's language, after each layer, for a caller whose program follows it; the
  // nodes read take it whatever this does. The default does nothing.
  virtual void ApplyLanguage(std::size_t /*language*/) {}
};

// Keeps the messages.
class RecordingNotifier : public LegacyNotifier {
 public:
  void Message(const std::wstring& text) override { messages_.push_back(text); }
  const std::vector<std::wstring>& Messages() const { return messages_; }

 private:
  std::vector<std::wstring> messages_;
};

}  // namespace Velmara
