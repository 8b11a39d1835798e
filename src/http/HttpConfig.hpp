#pragma once
// Whether and where the remote status listens, from --http and the per-user settings file:
//   [Http]
//   Listen=127.0.0.1:8080
//   Token=<at least 16 printable characters>
//   Line=line1
//   Site=north
// $NORVANE_HTTP stands between the two (one settings file serves every instance of a user;
// an instance's environment tells them apart), and so do $NORVANE_LINE and $NORVANE_SITE.
// Off unless one of them names an address. Any address but a loopback one needs the
// token; the token is never part of a message.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Velmara {

// Which line (and site) an instance watches, on every metric and API answer, so that many
// instances feed one dashboard. An empty line stands for the document's file name without
// its extension; an empty site is left out.
struct InstanceNames {
  std::string line_;
  std::string site_;
};

struct HttpConfig {
  bool on_ = false;
  std::string address_ = "127.0.0.1";
  unsigned short port_ = 0;
  std::string token_;  // empty: no token asked
  InstanceNames names_;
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
