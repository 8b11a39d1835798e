#pragma once
// The external scripts: the alarm script, the recovery script and the alarm script's editor.
//
// Scripts start without a shell: every argument is its own argv entry, so no instrument
// name or alarm text can become a command. A script without its execute bit, or without a
// "#!" line, runs through /bin/sh. The caller never waits; finished children are reaped by later calls (and by
// ReapScripts), so none is left as a zombie.

#include <filesystem>
#include <string>
#include <vector>

#include "network/CommContext.hpp"

namespace Velmara {

inline constexpr const char* kAlarmScript = "alarm.bat";
inline constexpr const char* kRecoveryScript = "ResuscitateSerialPort.bat";
// The longest command line a script gets; longer ones are cut after an error-log entry.
inline constexpr std::size_t kMaxCommandLine = 512;

// alarmType values.
enum AlarmType : int { AT_instrument = 0, AT_lost_link = 1, AT_blackout = 2 };

// One alarm report, as SendAlarm takes it.
struct AlarmCall {
  bool on = false;
  int type = AT_instrument;
  int address = 0;
  std::wstring name;
  int code = 0;
  std::wstring text;
  std::filesystem::path folder;

  bool operator==(const AlarmCall&) const = default;
};

// Starts folder/file with the arguments and returns at once; false when it could not be
// started (an error-log line says why). The quoted program path plus one space before each
// argument may take 512 characters: beyond that an assertion entry is logged and the
// arguments are cut.
bool RunOuterFile(const std::filesystem::path& folder, const std::string& file,
                  const std::vector<std::wstring>& args = {});

// The arguments of the alarm script in their order: on (1/0), type, address, name, code,
// text; white space in the name and the text (any Unicode white space, whatever the
// locale) becomes "_".
std::vector<std::wstring> AlarmArguments(const AlarmCall& call);
// Starts folder/"alarm.bat" with AlarmArguments(call).
bool SendAlarm(const AlarmCall& call);
bool SendAlarm(bool on, int type, int address, const std::wstring& name, int code, const std::wstring& text,
               const std::filesystem::path& folder);

// The program, with its own arguments, that opens the alarm script. A terminal editor
// started by a windowed program takes over the terminal the program was started from,
// or fails where nobody sees it when there is none: $VISUAL, then $EDITOR (split on
// blanks), only when standard input is a terminal; otherwise the desktop's opener,
// xdg-open.
std::vector<std::string> AlarmEditorCommand(bool terminal, const char* visual, const char* editor);

// Opens folder/"alarm.bat" with AlarmEditorCommand for this process.
bool EditTheAlarm(const std::filesystem::path& folder);
// Opens folder/"alarm.bat" with that editor command (program first, then its arguments).
bool EditTheAlarm(const std::filesystem::path& folder, std::vector<std::string> editor);

// Where a program would be found: a name with a "/" as it is, any other name in the
// folders of `searchPath` (a $PATH value) in their order; empty when there is no such
// executable file.
std::filesystem::path FindProgram(const std::string& program, const std::string& searchPath);

// What CreateAlarmScript did.
enum class ScriptCopy { Created, Exists, NoExample, Failed };

// Makes folder/"alarm.bat" a copy of the example script, executable by its owner. An
// existing script is never replaced. `why` gets the system's reason on Failed.
ScriptCopy CreateAlarmScript(const std::filesystem::path& folder, const std::filesystem::path& example,
                             std::string& why);

// The "Test the alarm program" command: on, type 0, address 0, "test room", code 0,
// "test alarm", through the network's alarm hook (the script when none is set).
void TestAlarm(const CommContext& ctx);

// Reaps the scripts that have ended; returns how many are still running.
std::size_t ReapScripts();

}  // namespace Velmara
