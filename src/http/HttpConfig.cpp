/*
 * Builds an HttpConfig from --http, the environment and the settings file's [Http] section.
 * ResolveHttpConfig picks each value, then passes the listen text to ParseListen, which splits and
 * checks the address and port. It then uses IsLoopbackAddress to demand a token for any address
 * off loopback, and sets on_ only after every check passes.
 */
#include "http/HttpConfig.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "serial/PortNames.hpp"

namespace Velmara {

namespace {

bool IsV4(const std::string& a, in_addr& out) { return inet_pton(AF_INET, a.c_str(), &out) == 1; }
bool IsV6(const std::string& a, in6_addr& out) { return inet_pton(AF_INET6, a.c_str(), &out) == 1; }

}  // namespace

bool ParseListen(std::string_view text, HttpConfig& config, std::string& why) {
  std::string address = "127.0.0.1";
  std::string_view port = text;
  // A bracket marks IPv6, whose colons would defeat the last-colon split: "[::1]:8080" gives "::1"
  // and "8080".
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find("]:");
    if (close == std::string_view::npos) {
      why = "the listen address \"" + std::string(text) + "\" is not [IPV6]:PORT";
      return false;
    }
    address = std::string(text.substr(1, close - 1));
    port = text.substr(close + 2);
  } else if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
    address = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
  }
  // inet_pton takes only numeric addresses, so localhost is mapped by hand.
  if (address == "localhost") address = "127.0.0.1";
  in_addr v4{};
  in6_addr v6{};
  if (!IsV4(address, v4) && !IsV6(address, v6)) {
    why = "the listen address \"" + address + "\" is not a numeric IPv4 or IPv6 address";
    return false;
  }
  unsigned long n = 0;
  // An empty or over-five-character port starts n at 70000, and any non-digit resets n to 70000;
  // both are above 65535. A valid "8080" runs 8, 80, 808, 8080.
  if (port.empty() || port.size() > 5) n = 70000;
  for (char c : port) n = (c >= '0' && c <= '9') ? n * 10 + static_cast<unsigned long>(c - '0') : 70000;
  if (n > 65535) {
    why = "the listen port \"" + std::string(port) + "\" is not a number from 0 to 65535";
    return false;
  }
  config.address_ = address;
  config.port_ = static_cast<unsigned short>(n);
  return true;
}

bool IsLoopbackAddress(const std::string& address) {
  in_addr v4{};
  in6_addr v6{};
  // After ntohl the top byte is the first octet, so any 127.x.y.z is loopback.
  if (IsV4(address, v4)) return (ntohl(v4.s_addr) >> 24) == 127;
  if (IsV6(address, v6)) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

bool ResolveHttpConfig(const std::optional<std::string>& cli, const std::filesystem::path& settingsFile,
                       HttpConfig& config, std::string& why) {
  config = HttpConfig{};
  // A non-empty environment variable wins over the settings file's key.
  auto setting = [&settingsFile](const char* variable, std::string_view key) -> std::optional<std::string> {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
    if (settingsFile.empty()) return std::nullopt;
    return SerComm::SettingValue(settingsFile, "Http", key);
  };
  config.names_.line_ = setting("NORVANE_LINE", "Line").value_or("");
  config.names_.site_ = setting("NORVANE_SITE", "Site").value_or("");
  std::optional<std::string> listen = cli;
  // --http wins over $NORVANE_HTTP, which wins over Listen=; with none of them, HTTP stays off and
  // the call still succeeds.
  if (!listen) listen = setting("NORVANE_HTTP", "Listen");
  if (!listen) return true;
  if (!ParseListen(*listen, config, why)) return false;
  // The token comes only from the settings file.
  if (!settingsFile.empty())
    if (auto token = SerComm::SettingValue(settingsFile, "Http", "Token")) config.token_ = *token;
  if (!config.token_.empty()) {
    // Each character must also lie within 0x21..0x7e, so spaces and control characters fail.
    bool printable = config.token_.size() >= kMinTokenLength;
    for (char c : config.token_) printable = printable && c > 0x20 && c < 0x7f;
    if (!printable) {
      why = "the [Http] Token in " + settingsFile.string() + " must be at least " + std::to_string(kMinTokenLength) +
            " printable characters without spaces";
      return false;
    }
  }
  if (!IsLoopbackAddress(config.address_) && config.token_.empty()) {
    why = "serving HTTP on " + config.address_ + " (not a loopback address) needs a token: set Token= in section [Http] of " +
          (settingsFile.empty() ? std::string("the per-user settings file") : settingsFile.string()) +
          ", or listen on 127.0.0.1 behind a reverse proxy";
    return false;
  }
  config.on_ = true;
  return true;
}

}  // namespace Velmara
