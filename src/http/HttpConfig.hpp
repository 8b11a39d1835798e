#pragma once
// Whether and where the remote status listens, from --http and the per-user settings file:
//   [Http]
//   Listen=127.0.0.1:8080
//   Token=<at least 16 printable characters>
// Off unless one of the two names an address. Any address but a loopback one needs the
// token; the token is never part of a message.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Velmara {

struct HttpConfig {
  bool on_ = false;
  std::string address_ = "127.0.0.1";
  unsigned short port_ = 0;
  std::string token_;  // empty: no token asked
};

inline constexpr std::size_t kMinTokenLength = 16;

// "ADDR:PORT", "[V6ADDR]:PORT" or "PORT" (on 127.0.0.1); ADDR a numeric IPv4 or IPv6
// address or "localhost". False with the reason.
bool ParseListen(std::string_view text, HttpConfig& config, std::string& why);
bool IsLoopbackAddress(const std::string& address);

// cli: the value of --http, which wins over [Http] Listen=. False with a message for the
// user when the configuration cannot be served safely.
bool ResolveHttpConfig(const std::optional<std::string>& cli, const std::filesystem::path& settingsFile,
                       HttpConfig& config, std::string& why);

}  // namespace Velmara
