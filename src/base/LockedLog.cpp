#include "base/LockedLog.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/Utf8.hpp"

namespace Velmara {

LockedLog::LockedLog(Fallback fallback) : fallback_(fallback) {}

LockedLog::~LockedLog() { Close(); }

bool LockedLog::Open(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  if (fd_ >= 0) ::close(fd_);
  do fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  while (fd_ < 0 && errno == EINTR);
  failed_ = fd_ < 0;
  path_ = file;
  writeFailed_ = false;
  return !failed_;
}

void LockedLog::SetFallback(Fallback fallback) {
  std::lock_guard lock(mutex_);
  fallback_ = fallback;
}

void LockedLog::Close() {
  std::lock_guard lock(mutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  failed_ = false;
}

void LockedLog::Flush() {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) std::fflush(fallback_ == Fallback::StdErr ? stderr : stdout);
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
  if (fd_ >= 0) {
    // Straight to the file, no buffer of our own: what was logged is there for a reader at
    // once and survives a crash or a kill. One write per insertion keeps the order.
    const char* p = utf8.data();
    std::size_t left = utf8.size();
    while (left > 0) {
      const ssize_t put = ::write(fd_, p, left);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        // A full disk loses the text, never the program; the operator hears of it once.
        if (!writeFailed_) {
          const int why = put < 0 ? errno : ENOSPC;
          std::fprintf(stderr, "%s: cannot write the log %s: %s; its entries are lost\n",
                       program_invocation_short_name, path_.c_str(), std::strerror(why));
        }
        writeFailed_ = true;
        return;
      }
      p += put;
      left -= static_cast<std::size_t>(put);
    }
    return;
  }
  std::FILE* out = fallback_ == Fallback::StdErr ? stderr : stdout;
  std::fwrite(utf8.data(), 1, utf8.size(), out);
  // Standard output to a pipe or the journal is block buffered: a line must not wait there.
  std::fflush(out);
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
