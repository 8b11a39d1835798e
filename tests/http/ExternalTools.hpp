#pragma once
// The outside programs some tests drive (a real browser, Prometheus); a test skips when
// its program is not installed.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.hpp"

namespace Velmara::Test {

// The program's path on $PATH, empty when absent.
inline std::filesystem::path FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t at = 0;
  while (at <= dirs.size()) {
    const auto colon = dirs.find(':', at);
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at)) / name;
    std::error_code ec;
    if (!candidate.parent_path().empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  return {};
}

inline std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Headless Chromium on a fresh profile: the DOM of url after the page's scripts had
// `budgetMs` of virtual time, or a screenshot into `screenshot` when not empty.
inline std::string ChromiumDom(const std::filesystem::path& chromium, const TempDir& dir, const std::string& url,
                               int budgetMs, const std::string& screenshot = "", const std::string& size = "") {
  static int profile = 0;
  const auto profileDir = dir / ("chromium-profile-" + std::to_string(++profile));
  const auto out = dir / "dom.html";
  std::string command = "timeout 120 " + Quoted(chromium.string()) +
                        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update --disable-sync"
                        " --hide-scrollbars --user-data-dir=" +
                        Quoted(profileDir.string()) + " --virtual-time-budget=" + std::to_string(budgetMs);
  if (!size.empty()) command += " --window-size=" + size;
  command += screenshot.empty() ? " --dump-dom" : " --screenshot=" + Quoted(screenshot);
  command += " " + Quoted(url) + " >" + Quoted(out.string()) + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  return ReadFile(out);
}

}  // namespace Velmara::Test
