/*
 * Connects the remote status to the program. Start resolves the configuration and builds the
 * routes and a server whose handler calls them. Attach and Detach choose which document's
 * snapshots fill box_, which the routes read. box_ is declared first, so it outlives the
 * publisher, routes and server that refer to it.
 */
#include "http/RemoteStatus.hpp"

#include <cstring>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "http/HttpRoutes.hpp"
#include "http/HttpServer.hpp"
#include "http/SnapshotPublisher.hpp"
#include "serial/PortNames.hpp"

namespace Velmara {

// argv is compacted in place, keeping argv[0] and every argument that is not the option; when the
// option appears more than once, the last one wins. For example, {prog, "--http=X", "y"} leaves
// {prog, "y"} with argc 2 and returns "X".
std::optional<std::string> TakeHttpOption(int& argc, char** argv) {
  std::optional<std::string> value;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--http") == 0) {
      value = i + 1 < argc ? argv[++i] : "";
    } else if (std::strncmp(argv[i], "--http=", 7) == 0) {
      value = argv[i] + 7;
    } else {
      argv[out++] = argv[i];
    }
  }
  argv[out] = nullptr;
  argc = out;
  return value;
}

RemoteStatus::RemoteStatus() = default;

RemoteStatus::~RemoteStatus() { Stop(); }

bool RemoteStatus::Start(const std::optional<std::string>& cli, std::string& why) {
  HttpConfig config;
  if (!ResolveHttpConfig(cli, SerComm::UserSettingsFile(), config, why)) return false;
  // When the configuration turns the status off, Start succeeds without serving.
  if (!config.on_) return true;
  routes_ = std::make_unique<HttpRoutes>(box_, config.token_);
  routes_->SetNames(config.names_);
  // The handler holds a raw pointer to the routes. Stop resets the server, joining its threads,
  // before it resets the routes.
  server_ = std::make_unique<HttpServer>([routes = routes_.get()](const HttpRequest& r) { return routes->Handle(r); });
  if (!server_->Start(config.address_, config.port_, why)) {
    server_.reset();
    routes_.reset();
    return false;
  }
  // A colon marks an IPv6 literal, which the logged URL must put in brackets.
  const bool v6 = config.address_.find(':') != std::string::npos;
  ActivityLog() << "\n" << TimeStampText() << " Remote status served on http://" << (v6 ? "[" : "") << config.address_
                << (v6 ? "]" : "") << ":" << server_->Port() << "/"
                << (config.token_.empty() ? " without a token" : " with a bearer token") << "\n";
  return true;
}

void RemoteStatus::Attach(VlxDoc& doc) {
  if (!server_) return;
  // The old publisher is dropped before the new one is made, so two publishers never publish into
  // the box at once.
  publisher_.reset();
  publisher_ = std::make_unique<SnapshotPublisher>(doc, box_);
}

void RemoteStatus::Detach() {
  publisher_.reset();
  // An empty snapshot makes the routes answer as if no document were open.
  box_.Publish(std::make_shared<StatusSnapshot>());
}

void RemoteStatus::Stop() {
  publisher_.reset();
  if (server_) server_->Stop();
  server_.reset();
  routes_.reset();
}

unsigned short RemoteStatus::Port() const { return server_ ? server_->Port() : 0; }

}  // namespace Velmara
