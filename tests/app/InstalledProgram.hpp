// The program installed in a test's folder and started as its users start it: a process
// of its own, its standard streams in a file.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.hpp"

extern char** environ;

namespace Velmara::Test {

// A program of the build (norvane-monitor by default) in a folder of its own, so that its
// logs and lock stay in the test's folders.
inline std::filesystem::path InstallProgram(const std::filesystem::path& folder, bool withCatalogue,
                                            const std::string& name = "norvane-monitor") {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const fs::path program = folder / name;
  std::error_code ec;
  fs::create_hard_link(fs::path(NV_BIN_DIR) / name, program, ec);
  if (ec) fs::copy_file(fs::path(NV_BIN_DIR) / name, program);
  if (withCatalogue && !fs::exists(folder / "XML"))
    fs::copy(fs::path(NV_BIN_DIR) / "XML", folder / "XML", fs::copy_options::recursive);
  return program;
}

// A started program; its standard output and error go to a file.
struct Monitor {
  pid_t pid = -1;
  std::filesystem::path output;

  Monitor(const std::filesystem::path& program, const std::vector<std::string>& args,
          const std::vector<std::string>& env, const std::filesystem::path& out)
      : output(out) {
    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> rawArgs;
    for (auto& a : argv) rawArgs.push_back(a.data());
    rawArgs.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> rawEnv;
    for (auto& e : environment) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid, rawArgs[0], &actions, nullptr, rawArgs.data(), rawEnv.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  // The exit code; -1 when it did not end normally.
  int Wait() {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Monitor() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      Wait();
    }
  }
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;
};

inline int RunToEnd(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env, const std::filesystem::path& out) {
  Monitor m(program, args, env, out);
  return m.Wait();
}

// Waits (bounded, 20 s) until the file holds the text.
inline bool WaitForText(const std::filesystem::path& file, const std::string& text) {
  for (int i = 0; i < 200; ++i) {
    if (ReadFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace Velmara::Test
