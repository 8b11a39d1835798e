#pragma once
// Process-wide text logs: the error, activity and serial communication logs.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace Velmara {

// One log with its own mutex. Each insertion takes the mutex for itself only, so an
// entry built from several insertions may interleave with another thread's entry,
// but no character is ever torn. Text is written as UTF-8, each insertion straight to the
// file (no buffer in the process), so the file shows every entry as soon as it is written.
// Until Open() succeeds the log writes to its fallback stream (stderr or stdout), flushed
// after every insertion.
class LockedLog {
 public:
  enum class Fallback { StdErr, StdOut };

  explicit LockedLog(Fallback fallback);
  ~LockedLog();
  LockedLog(const LockedLog&) = delete;
  LockedLog& operator=(const LockedLog&) = delete;

  // Opens the file in append mode. On failure the log is left in a failed state:
  // writes are lost silently and the program goes on. A write the file refuses later (a
  // full disk) is reported once on standard error; the program goes on.
  bool Open(const std::filesystem::path& file);
  // Chooses the stream written while no file is open (command-line tools keep
  // standard output for their own results).
  void SetFallback(Fallback fallback);
  void Close();
  // Flushes the fallback stream; the file needs none.
  void Flush();

  LockedLog& operator<<(std::wstring_view text);
  LockedLog& operator<<(const wchar_t* text) { return *this << std::wstring_view(text); }
  LockedLog& operator<<(const std::wstring& text) { return *this << std::wstring_view(text); }
  // Narrow text is taken as UTF-8 already.
  LockedLog& operator<<(std::string_view text);
  LockedLog& operator<<(const char* text) { return *this << std::string_view(text); }
  LockedLog& operator<<(const std::string& text) { return *this << std::string_view(text); }
  LockedLog& operator<<(long long number);
  LockedLog& operator<<(unsigned long long number);
  LockedLog& operator<<(int number) { return *this << static_cast<long long>(number); }
  LockedLog& operator<<(long number) { return *this << static_cast<long long>(number); }
  LockedLog& operator<<(unsigned number) { return *this << static_cast<unsigned long long>(number); }
  LockedLog& operator<<(unsigned long number) {
    return *this << static_cast<unsigned long long>(number);
  }
  LockedLog& operator<<(double number);

  // Test support: while a tap is set, every insertion goes to it instead of the stream.
  using Tap = std::function<void(std::string_view utf8)>;
  void SetTap(Tap tap);

 private:
  void Write(std::string_view utf8);

  std::mutex mutex_;  // protects every member below
  Fallback fallback_;
  int fd_ = -1;  // the open file, appended to
  bool failed_ = false;  // Open() failed: writes are dropped
  std::filesystem::path path_;  // the file last opened
  bool writeFailed_ = false;  // a write to the open file failed and was reported on stderr
  Tap tap_;
};

LockedLog& ErrorLog();
LockedLog& ActivityLog();
LockedLog& SerCommLog();

// Append the text unchanged: no time stamp and no line break are added.
void LogActivity(std::wstring_view text);
void LogError(std::wstring_view text);
void LogSerComm(std::wstring_view text);
void LogActivity(std::string_view text);
void LogError(std::string_view text);
void LogSerComm(std::string_view text);

// The three file names, fixed by the program's users and scripts.
inline constexpr const char* kErrorLogName = "VL_Error_Log_W.txt";
inline constexpr const char* kActivityLogName = "VL_Activity_Log_W.txt";
inline constexpr const char* kSerCommLogName = "VL_Ser_Comm_Log_W.txt";

// Opens the three logs in the given folder (the program folder at start-up).
void OpenProcessLogs(const std::filesystem::path& folder);
void FlushProcessLogs();

}  // namespace Velmara

namespace VL = Velmara;
