/*
 * Starts external programs for the network: the alarm script and other scripts of a document
 * folder, and an editor on the alarm script. Each start goes through posix_spawn with the process
 * environment. Started children are kept in a mutex-guarded list and reaped by a non-blocking
 * sweep at each start and at each ReapScripts call. Command lines are first cut to kMaxCommandLine
 * characters, and each cut leaves an assertion entry in the error log. The file also finds a
 * program on a search path and creates the alarm script from an example file.
 */
#include "network/Scripts.hpp"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "network/InstrNetOpt.hpp"

// posix_spawn receives the environment through this POSIX variable, which programs must declare
// themselves.
extern char** environ;

namespace Velmara {

namespace {

// Children started and not yet reaped. A sweep with WNOHANG at every start and every
// ReapScripts() keeps zombies from piling up without touching SIGCHLD.
std::mutex gChildrenMutex;
std::vector<pid_t> gChildren;  // protected by gChildrenMutex

std::size_t SweepLocked() {
  // A child counts as gone when waitpid reaps it or reports ECHILD. A child still running stays in
  // the list, and WNOHANG keeps the sweep from blocking.
  std::erase_if(gChildren, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
  // Returns the count of children still running.
  return gChildren.size();
}

// The assertion entry of the error log, without raising: the script still starts.
void AssertionEntry(const std::string& message, const char* function, const char* file, int line) {
  ErrorLog() << "\n" << TimeStampText() << " - " << "Assertion failed: " << message << " - in function "
             << function << " - file " << file << " - line " << line << "\n";
}

// The macro passes the place where it is used, not the place of AssertionEntry.
#define NV_LONG_LINE_ENTRY(message) AssertionEntry((message), __PRETTY_FUNCTION__, __FILE__, __LINE__)

// The command line a script gets is the quoted program path, then a space before each
// argument. Cuts it to kMaxCommandLine characters as the script would have seen it: the
// program path first, then the arguments in order. Returns {pathCut, argsCut}.
std::pair<bool, bool> CutToCommandLine(std::wstring& shownPath, std::vector<std::wstring>& args) {
  bool pathCut = false;
  // The path counts two more characters for its quotes, and a path too long by itself is cut to
  // leave room for them.
  if (shownPath.size() + 2 > kMaxCommandLine) {
    shownPath.resize(kMaxCommandLine - 2);
    pathCut = true;
  }
  // Example for a limit of 20: a path of 10 uses 12, and an argument of 5 brings the total to 18.
  // A following argument of 4 is then cut to 1 character (20 - 18 - 1) and ends the list. At 19
  // used it would be dropped instead, because its space alone fills the line.
  std::size_t used = shownPath.size() + 2;
  bool argsCut = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (used + 1 + args[i].size() <= kMaxCommandLine) {
      used += 1 + args[i].size();
      continue;
    }
    argsCut = true;
    if (used + 1 < kMaxCommandLine) {
      args[i].resize(kMaxCommandLine - used - 1);
      args.resize(i + 1);
    } else {
      args.resize(i);
    }
    break;
  }
  return {pathCut, argsCut};
}

// The pointers borrow from argv, which must outlive the returned vector. The trailing null ends
// the list, as spawn requires.
std::vector<char*> RawArgv(const std::vector<std::string>& argv) {
  std::vector<char*> raw;
  raw.reserve(argv.size() + 1);
  for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  raw.push_back(nullptr);
  return raw;
}

// Starts program (searched in PATH when usePath) with argv; false with an error-log line.
// A script the kernel cannot run by itself (no "#!" line: ENOEXEC) runs as
// /bin/sh SCRIPT ARGS..., as execvp would do.
bool Spawn(const std::string& program, const std::vector<std::string>& argv, bool usePath) {
  // The lock covers the sweep, the spawn and the push, so the list always matches the started
  // children.
  std::lock_guard lock(gChildrenMutex);
  SweepLocked();
  pid_t pid = 0;
  // RawArgv's temporary lives until the end of the full expression, which is long enough for the
  // spawn.
  int rc = usePath ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, RawArgv(argv).data(), environ)
                   : posix_spawn(&pid, program.c_str(), nullptr, nullptr, RawArgv(argv).data(), environ);
  // This fallback applies only without a PATH search, and argv[0] gives way to the program path.
  // Example: program p with argv {"p", "a"} runs as {"/bin/sh", "p", "a"}.
  if (rc == ENOEXEC && !usePath) {
    std::vector<std::string> shell{"/bin/sh", program};
    shell.insert(shell.end(), argv.begin() + (argv.empty() ? 0 : 1), argv.end());
    rc = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, RawArgv(shell).data(), environ);
  }
  // posix_spawn returns the error number rather than setting errno, hence strerror(rc).
  if (rc != 0) {
    ErrorLog() << TimeStampText() << " Impossible to start " << program << ": " << std::strerror(rc) << "\n";
    return false;
  }
  gChildren.push_back(pid);
  return true;
}

// A script file runs directly when it may be executed, otherwise through /bin/sh.
bool SpawnScript(const std::filesystem::path& script, const std::wstring& shownPath,
                 const std::vector<std::wstring>& args) {
  const std::string path = script.string();
  struct stat st {};
  // Only an existing regular file is started; anything else fails with a log line.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    ErrorLog() << TimeStampText() << " Impossible to start " << path << ": no such script\n";
    return false;
  }
  std::vector<std::string> argv;
  // When the file is executable, the program is the real path and argv[0] is the shown, possibly
  // cut, path. Otherwise /bin/sh runs the real path, and the shown path is not used.
  const bool direct = ::access(path.c_str(), X_OK) == 0;
  if (!direct) argv.push_back("/bin/sh");
  argv.push_back(direct ? ToUtf8(shownPath) : path);
  for (const auto& a : args) argv.push_back(ToUtf8(a));
  return Spawn(direct ? path : "/bin/sh", argv, false);
}

std::wstring Underscored(std::wstring text) {
  // Whitespace of any kind becomes '_', so the name and the text each stay one argument word.
  for (wchar_t& c : text)
    if (IsUnicodeWhiteSpace(static_cast<char32_t>(c))) c = L'_';
  return text;
}

std::vector<std::string> SplitOnSpaces(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text) {
    // Only space and tab separate words, and there is no quoting. Runs of separators produce no
    // empty words.
    if (c == ' ' || c == '\t') {
      if (!word.empty()) out.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

}  // namespace

bool RunOuterFile(const std::filesystem::path& folder, const std::string& file, const std::vector<std::wstring>& args) {
  const std::filesystem::path script = folder / file;
  std::wstring shown = FromUtf8(script.string());
  std::vector<std::wstring> cut = args;
  // The script still starts with whatever remains after a cut.
  const auto [pathCut, argsCut] = CutToCommandLine(shown, cut);
  if (pathCut) NV_LONG_LINE_ENTRY("In VL::RunOuterFile() the second argument of _wspawnl exceeds the maximum size");
  if (argsCut)
    NV_LONG_LINE_ENTRY("In VL::RunOuterFile() the second cumulative argument of _wspawnl exceeds the maximum size");
  return SpawnScript(script, shown, cut);
}

std::vector<std::wstring> AlarmArguments(const AlarmCall& call) {
  // The order is: the on flag as 1 or 0, then type, address, name, code and text, with numbers in
  // decimal.
  return {call.on ? L"1" : L"0",       std::to_wstring(call.type), std::to_wstring(call.address),
          Underscored(call.name),      std::to_wstring(call.code), Underscored(call.text)};
}

bool SendAlarm(const AlarmCall& call) {
  const std::filesystem::path script = call.folder / kAlarmScript;
  std::wstring shown = FromUtf8(script.string());
  std::vector<std::wstring> args = AlarmArguments(call);
  const auto [pathCut, argsCut] = CutToCommandLine(shown, args);
  if (pathCut) NV_LONG_LINE_ENTRY("In VL::SendAlarm() the second argument of _wspawnl exceeds the maximum size");
  // This second entry is written when either the path or the arguments were cut.
  if (pathCut || argsCut)
    NV_LONG_LINE_ENTRY("In VL::SendAlarm() the second cumulative argument of _wspawnl exceeds the maximum size");
  return SpawnScript(script, shown, args);
}

bool SendAlarm(bool on, int type, int address, const std::wstring& name, int code, const std::wstring& text,
               const std::filesystem::path& folder) {
  return SendAlarm(AlarmCall{on, type, address, name, code, text, folder});
}

std::vector<std::string> AlarmEditorCommand(bool terminal, const char* visual, const char* editor) {
  if (terminal) {
    // In a terminal, VISUAL is preferred over EDITOR, and the first one giving a word wins: VISUAL
    // empty and EDITOR "vim -n" give {"vim", "-n"}. Otherwise xdg-open opens the file.
    for (const char* value : {visual, editor}) {
      if (value == nullptr) continue;
      std::vector<std::string> argv = SplitOnSpaces(value);
      if (!argv.empty()) return argv;
    }
  }
  return {"xdg-open"};
}

bool EditTheAlarm(const std::filesystem::path& folder) {
  return EditTheAlarm(folder,
                      AlarmEditorCommand(::isatty(STDIN_FILENO) == 1, std::getenv("VISUAL"), std::getenv("EDITOR")));
}

bool EditTheAlarm(const std::filesystem::path& folder, std::vector<std::string> argv) {
  // An empty command starts nothing.
  if (argv.empty()) return false;
  const std::string script = (folder / kAlarmScript).string();
  // The editor's name stands where a script's path would, so the same length rule applies to the
  // editor's command line.
  std::wstring shown = FromUtf8(argv.front());
  std::vector<std::wstring> args;
  for (std::size_t i = 1; i < argv.size(); ++i) args.push_back(FromUtf8(argv[i]));
  args.push_back(FromUtf8(script));
  const auto [pathCut, argsCut] = CutToCommandLine(shown, args);
  if (pathCut || argsCut) {
    // A cut file name would open the wrong file: the editor does not start.
    NV_LONG_LINE_ENTRY("In VL::EditTheAlarm() the second argument of _wspawnl exceeds the maximum size");
    return false;
  }
  const std::string program = argv.front();
  // The script path comes last, after the editor's own arguments, and the editor is searched in
  // PATH.
  argv.push_back(script);
  return Spawn(program, argv, true);
}

std::filesystem::path FindProgram(const std::string& program, const std::string& searchPath) {
  const auto runnable = [](const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
  };
  if (program.empty()) return {};
  // A name containing a slash is checked as given, with no search.
  if (program.find('/') != std::string::npos) return runnable(program) ? std::filesystem::path(program) : "";
  std::size_t start = 0;
  // The condition start <= size lets a trailing colon give a last empty entry. For example,
  // "/usr/bin::/bin:" tries /usr/bin, ., /bin and . in that order, and an empty searchPath tries
  // only ".".
  while (start <= searchPath.size()) {
    const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
    // An empty entry is the current folder, as the shell has it.
    const std::string dir = searchPath.substr(start, end - start);
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (runnable(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

ScriptCopy CreateAlarmScript(const std::filesystem::path& folder, const std::filesystem::path& example,
                             std::string& why) {
  namespace fs = std::filesystem;
  const fs::path script = folder / kAlarmScript;
  std::error_code ec;
  // A dangling symbolic link also counts as existing, so the copy is never attempted through it.
  if (fs::exists(script, ec) || fs::is_symlink(script, ec)) return ScriptCopy::Exists;
  if (!fs::is_regular_file(example, ec)) return ScriptCopy::NoExample;
  // skip_existing: a script made meanwhile by someone else stays as it is.
  if (!fs::copy_file(example, script, fs::copy_options::skip_existing, ec) || ec) {
    why = ec ? ec.message() : "the file appeared meanwhile";
    return ec ? ScriptCopy::Failed : ScriptCopy::Exists;
  }
  // The permissions become rwxr-xr-x, replacing those copied from the example.
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace, ec);
  return ScriptCopy::Created;
}

void TestAlarm(const CommContext& ctx) {
  // The test call has the alarm on, the instrument type, address 0 and code 0. Its folder comes
  // from the context, or is the current folder when the context gives none.
  const AlarmCall call{true, AT_instrument, 0, L"test room", 0, L"test alarm", ctx.folder_ ? ctx.folder_() : "."};
  // The network's own alarm hook is used when it is set; otherwise the script is started here.
  if (ctx.net_ != nullptr && ctx.net_->CommSt().sendAlarm_)
    ctx.net_->CommSt().sendAlarm_(call);
  else
    SendAlarm(call);
}

// Returns how many started children are still running.
std::size_t ReapScripts() {
  std::lock_guard lock(gChildrenMutex);
  return SweepLocked();
}

}  // namespace Velmara
