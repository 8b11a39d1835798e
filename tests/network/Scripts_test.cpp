/*
 * These tests check how scripts beside a document are started. SendAlarm runs alarm.bat with the
 * alarm as arguments, RunOuterFile runs a named script with no arguments, and AlarmEditorCommand
 * picks the program that EditTheAlarm opens alarm.bat with. Scripts run in the background, so each
 * test waits for the record the script leaves (WaitForRecord) and then reaps the finished
 * processes (WaitForScripts) before its temporary folder goes away. The recorder script writes its
 * arguments to a ".part" file and renames it when done, so a record that is present is always
 * complete.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "network/Scripts.hpp"

namespace Velmara {
namespace {

// Writes one argument per line, then ".", into "argv.txt" beside itself.
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "out=\"$(dirname \"$0\")/argv.txt.part\"\n"
    ": > \"$out\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
    "echo . >> \"$out\"\n"
    "mv \"$out\" \"$(dirname \"$0\")/argv.txt\"\n";

// The script's record, once it has finished writing it (bounded wait).
std::string WaitForRecord(const std::filesystem::path& folder) {
  // Polls every 10 ms for at most 10 s. A non-empty file means the rename has happened. On timeout
  // it returns an empty string, so the comparison fails instead of the test hanging.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    const std::string text = Velmara::Test::ReadFile(folder / "argv.txt");
    if (!text.empty()) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

// Keeps calling ReapScripts while it returns non-zero, for at most 10 s, so no started script is
// left for the next test.
void WaitForScripts() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ReapScripts() != 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(Scripts, AlarmArgumentsArriveAsPlainArgvWithOrWithoutTheExecuteBitOrAHashBangLine) {
  struct Case {
    const char* what;
    bool executable;
    bool hashBang;
    std::wstring name, text;
    std::string expected;
  };
  // In the expected records, white space in the name and text becomes '_', and everything else,
  // shell characters included, arrives unchanged. The Unicode case lists white-space characters in
  // the name, each replaced. Its text holds characters that are not white space; they pass through
  // as UTF-8.
  const Case cases[] = {
      {"executable", true, true, L"cold room 2", L"door open", "1\n1\n12\ncold_room_2\n5\ndoor_open\n.\n"},
      {"no execute bit", false, true, L"a\tb", L"x", "1\n1\n12\na_b\n5\nx\n.\n"},
      {"no #! line", true, false, L"a b", L"x y", "1\n1\n12\na_b\n5\nx_y\n.\n"},
      {"shell characters", true, true, L"$(touch pwned);`id`|&>x", L"'; rm -rf . #",
       "1\n1\n12\n$(touch_pwned);`id`|&>x\n5\n';_rm_-rf_._#\n.\n"},
      {"Unicode white space", true, true,
       L"a\u00a0b\u2003c\u3000d\u0085e\u1680f\u2000g\u200ah\u2028i\u2029j\u202fk\u205fl\u000bm",
       L"\u00e9t\u00e9\u200b\u00b7\u180e",  // zero width, middle dot, Mongolian separator are not
       "1\n1\n12\na_b_c_d_e_f_g_h_i_j_k_l_m\n5\n\xc3\xa9t\xc3\xa9\xe2\x80\x8b\xc2\xb7\xe1\xa0\x8e\n.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Velmara::Test::TempDir dir;
    // The space in the folder name checks that the script path reaches the shell as one argument.
    const auto folder = dir.Path() / "doc folder";  // a space in the folder as well
    const std::string body = kRecorder;
    // Without the #! case, the body is cut after its first newline, so the script has no
    // interpreter line.
    dir.Write("doc folder/alarm.bat", c.hashBang ? body : body.substr(body.find('\n') + 1));
    ::chmod((folder / "alarm.bat").c_str(), c.executable ? 0700 : 0600);

    EXPECT_TRUE(SendAlarm(true, AT_lost_link, 12, c.name, 5, c.text, folder));

    EXPECT_EQ(WaitForRecord(folder), c.expected);
    // The command substitution in the name must not have run, or it would have created this file.
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    WaitForScripts();
  }
}

// The scripts shipped under NV_BIN_DIR are copied in unchanged. The alarm script appends a START
// line with the name and text in their underscored form, and the recovery script writes its own
// start line.
TEST(Scripts, ShippedExampleScriptsRecordWhatTheyWereStartedFor) {
  Velmara::Test::TempDir dir;
  const auto folder = dir.Path() / "plant";
  std::filesystem::create_directories(folder);
  for (const char* script : {kAlarmScript, kRecoveryScript})
    std::filesystem::copy_file(std::filesystem::path(NV_BIN_DIR) / "Scripts" / script, folder / script);

  EXPECT_TRUE(SendAlarm(true, AT_lost_link, 12, L"cold room", 0, L"no answer", folder));
  EXPECT_TRUE(RunOuterFile(folder, kRecoveryScript));
  WaitForScripts();

  const std::string alarms = Velmara::Test::ReadFile(folder / "alarms.txt");
  EXPECT_NE(alarms.find(" START lost link: instrument 12 \"cold_room\", code 0, no_answer\n"), std::string::npos)
      << alarms;
  EXPECT_NE(Velmara::Test::ReadFile(folder / "recovery.txt").find("recovery script started\n"), std::string::npos);
}

// ResuscitateSerialPort.bat is the file started for kRecoveryScript. A record of "." alone means
// it got no arguments.
TEST(Scripts, RecoveryScriptStartsWithoutArguments) {
  Velmara::Test::TempDir dir;
  dir.Write("ResuscitateSerialPort.bat", kRecorder);

  EXPECT_TRUE(RunOuterFile(dir.Path(), kRecoveryScript));

  EXPECT_EQ(WaitForRecord(dir.Path()), ".\n");
  WaitForScripts();
}

// A 600-character name makes the command line too long. The expected length is 512 minus the
// script path plus two, minus six, minus one. The code and text arguments after the name are
// dropped entirely.
TEST(Scripts, OverlongCommandLineIsCutAfterAnErrorLogEntry) {
  Velmara::Test::TempDir dir;
  dir.Write("alarm.bat", kRecorder);
  ::chmod((dir / "alarm.bat").c_str(), 0700);
  Velmara::Test::LogCapture errors(ErrorLog());
  const std::wstring longName(600, L'n');

  EXPECT_TRUE(SendAlarm(true, AT_instrument, 1, longName, 2, L"text", dir.Path()));

  const std::string record = WaitForRecord(dir.Path());
  const std::size_t pathPart = (dir / "alarm.bat").string().size() + 2;
  // on, type, address, then the name cut where the line reaches 512 characters.
  EXPECT_EQ(record, "1\n0\n1\n" + std::string(512 - pathPart - 6 - 1, 'n') + "\n.\n");
  EXPECT_NE(errors.Text().find("Assertion failed: In VL::SendAlarm() the second cumulative argument of _wspawnl "
                               "exceeds the maximum size"),
            std::string::npos);
  WaitForScripts();
}

TEST(Scripts, MissingScriptIsReportedNotStarted) {
  Velmara::Test::TempDir dir;
  Velmara::Test::LogCapture errors(ErrorLog());

  // With no alarm.bat in the folder, SendAlarm returns false and logs the script as missing.
  EXPECT_FALSE(SendAlarm(true, AT_instrument, 0, L"test room", 0, L"test alarm", dir.Path()));

  EXPECT_NE(errors.Text().find("alarm.bat: no such script"), std::string::npos);
}

TEST(Scripts, AlarmEditorIsTheDesktopOpenerUnlessATerminalCanShowTheUsersEditor) {
  struct Case {
    const char* what;
    bool terminal;
    const char* visual;
    const char* editor;
    std::vector<std::string> command;
  };
  // Without a terminal the desktop opener always wins. With one, a non-blank $VISUAL comes first,
  // then $EDITOR. Each is split on white space, so "emacs  -nw" gives two words. When both are
  // missing or blank, the opener is used.
  const Case cases[] = {
      {"windowed, started from the desktop", false, "vim", "nano", {"xdg-open"}},
      {"terminal: $VISUAL first", true, "code --wait", "nano", {"code", "--wait"}},
      {"terminal: $EDITOR without $VISUAL", true, nullptr, "emacs  -nw", {"emacs", "-nw"}},
      {"terminal: a blank $VISUAL is no editor", true, " \t", "nano", {"nano"}},
      {"terminal without either", true, nullptr, "", {"xdg-open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);

    EXPECT_EQ(AlarmEditorCommand(c.terminal, c.visual, c.editor), c.command);
  }
}

TEST(Scripts, AlarmScriptOpensThroughTheChosenProgramWithItsPathAsOneArgument) {
  Velmara::Test::TempDir dir;
  // A recorder named xdg-open is put first on PATH. With VISUAL and EDITOR unset, the opener is
  // chosen whether or not a terminal is attached, so this recorder records the call.
  dir.Write("bin/xdg-open", kRecorder);
  ::chmod((dir / "bin" / "xdg-open").c_str(), 0700);
  const std::string path = (dir / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", path.c_str(), 1);
  ::unsetenv("VISUAL");
  ::unsetenv("EDITOR");

  const bool started = EditTheAlarm(dir / "my docs");

  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_TRUE(started);
  // The path with its space arrives as a single argument line.
  EXPECT_EQ(WaitForRecord(dir / "bin"), (dir / "my docs" / "alarm.bat").string() + "\n.\n");
  WaitForScripts();
}

}  // namespace
}  // namespace Velmara
