#pragma once
// What the remote status answers to a request: the method and token checks, the paths it
// knows and their bodies. Nothing is read from a path the request names; the history
// comes from the master log of a known instrument only. Any thread.

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "http/HttpConfig.hpp"
#include "http/HttpMessage.hpp"
#include "http/StatusSnapshot.hpp"

namespace Velmara {

// A request target cut into its path and decoded query; none when it is not one the
// server accepts: not starting with "/", a "%" escape, "..", "//", "\" or a control or
// non-ASCII byte in the path, or a query with anything but letters, digits, "=&-_.:+%".
struct Target {
  std::string path_;
  std::map<std::string, std::string> query_;
};
std::optional<Target> ParseTarget(std::string_view target);

// True when authorization is "Bearer " + token (compared in constant time for the length).
bool TokenMatches(std::string_view authorization, std::string_view token);

// A Host field a page of another site cannot send: empty, "localhost" or a numeric IPv4 or
// IPv6 address, each with or without a port. Without a token this keeps a site whose name
// was re-pointed at this machine (DNS rebinding) from reading the status through a browser.
bool HostIsAddress(std::string_view host);

struct RouteLimits {
  long historySeconds_ = 31L * 86400;  // the longest history period one request may ask
  std::size_t historySamples_ = 100000;
  long beatSeconds_ = 30;              // see HealthOf
  long staleSeconds_ = 600;
};

class HttpRoutes {
 public:
  using Clock = std::function<std::time_t()>;
  // token: required from every request when not empty.
  HttpRoutes(const SnapshotBox& box, std::string token, RouteLimits limits = {}, Clock clock = {});

  // The line and site on the metrics and API answers; set before serving.
  void SetNames(InstanceNames names) { names_ = std::move(names); }

  HttpResponse Handle(const HttpRequest& request) const;

 private:
  HttpResponse Route(const Target& target) const;
  HttpResponse History(const InstrumentState& s, const StatusSnapshot& snapshot, const Target& target) const;

  const SnapshotBox& box_;
  // The instruments' JSON of the latest snapshot, rendered once for every request of it.
  mutable std::mutex cacheMutex_;  // protects the two below
  mutable std::shared_ptr<const StatusSnapshot> cachedFor_;
  mutable std::shared_ptr<const std::string> cachedJson_;
  std::string token_;
  RouteLimits limits_;
  InstanceNames names_;
  Clock clock_;
  std::time_t started_;
};

}  // namespace Velmara
