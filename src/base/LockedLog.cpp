#include "base/LockedLog.hpp"

#include <array>
#include <charconv>
#include <cstdio>

#include "base/Utf8.hpp"

namespace Velmara {

LockedLog::LockedLog(Fallback fallback) : fallback_(fallback) {}

LockedLog::~LockedLog() { Close(); }

bool LockedLog::Open(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(file.c_str(), "a");
  failed_ = file_ == nullptr;
  return !failed_;
}

void LockedLog::SetFallback(Fallback fallback) {
  std::lock_guard lock(mutex_);
  fallback_ = fallback;
}

void LockedLog::Close() {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  failed_ = false;
}

void LockedLog::Flush() {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) std::fflush(file_);
  else std::fflush(fallback_ == Fallback::StdErr ? stderr : stdout);
}

void LockedLog::SetTap(Tap tap) {
  std::lock_guard lock(mutex_);
  tap_ = std::move(tap);
}

void LockedLog::Write(std::string_view utf8) {
  std::lock_guard lock(mutex_);
  if (tap_) {
    tap_(utf8);
    return;
  }
  if (failed_) return;
  std::FILE* out = file_ != nullptr ? file_ : (fallback_ == Fallback::StdErr ? stderr : stdout);
  std::fwrite(utf8.data(), 1, utf8.size(), out);
}

LockedLog& LockedLog::operator<<(std::wstring_view text) {
  Write(ToUtf8(text));
  return *this;
}

LockedLog& LockedLog::operator<<(std::string_view text) {
  Write(text);
  return *this;
}

LockedLog& LockedLog::operator<<(long long number) {
  std::array<char, 24> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), number);
  Write(std::string_view(buf.data(), static_cast<std::size_t>(res.ptr - buf.data())));
  return *this;
}

LockedLog& LockedLog::operator<<(unsigned long long number) {
  std::array<char, 24> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), number);
  Write(std::string_view(buf.data(), static_cast<std::size_t>(res.ptr - buf.data())));
  return *this;
}

LockedLog& LockedLog::operator<<(double number) {
  std::array<char, 32> buf{};
  int n = std::snprintf(buf.data(), buf.size(), "%g", number);
  Write(std::string_view(buf.data(), static_cast<std::size_t>(n > 0 ? n : 0)));
  return *this;
}

// Function-local statics: the logs exist before any other static needs them.
LockedLog& ErrorLog() {
  static LockedLog log(LockedLog::Fallback::StdErr);
  return log;
}
LockedLog& ActivityLog() {
  static LockedLog log(LockedLog::Fallback::StdOut);
  return log;
}
LockedLog& SerCommLog() {
  static LockedLog log(LockedLog::Fallback::StdOut);
  return log;
}

void LogActivity(std::wstring_view text) { ActivityLog() << text; }
void LogError(std::wstring_view text) { ErrorLog() << text; }
void LogSerComm(std::wstring_view text) { SerCommLog() << text; }
void LogActivity(std::string_view text) { ActivityLog() << text; }
void LogError(std::string_view text) { ErrorLog() << text; }
void LogSerComm(std::string_view text) { SerCommLog() << text; }

void OpenProcessLogs(const std::filesystem::path& folder) {
  ErrorLog().Open(folder / kErrorLogName);
  ActivityLog().Open(folder / kActivityLogName);
  SerCommLog().Open(folder / kSerCommLogName);
}

void FlushProcessLogs() {
  ErrorLog().Flush();
  ActivityLog().Flush();
  SerCommLog().Flush();
}

}  // namespace Velmara
