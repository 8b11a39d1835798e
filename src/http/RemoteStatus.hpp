#pragma once
// The remote status as the program runs it: the server started once, and the snapshot
// of whichever document is open. GUI thread.

#include <memory>
#include <optional>
#include <string>

#include "http/HttpConfig.hpp"
#include "http/StatusSnapshot.hpp"

namespace Velmara {

class HttpRoutes;
class HttpServer;
class SnapshotPublisher;
class VlxDoc;

// Removes "--http ADDR:PORT" (or "--http=ADDR:PORT") from the arguments and returns its
// value; an "--http" without a value gives an empty string.
std::optional<std::string> TakeHttpOption(int& argc, char** argv);

class RemoteStatus {
 public:
  RemoteStatus();
  ~RemoteStatus();
  RemoteStatus(const RemoteStatus&) = delete;
  RemoteStatus& operator=(const RemoteStatus&) = delete;

  // Resolves --http and the settings file and, when on, starts serving (an activity log
  // line says where, never the token). False with a message for the user.
  bool Start(const std::optional<std::string>& cli, std::string& why);
  // The document whose state is served from now on (an open one).
  void Attach(VlxDoc& doc);
  // Serves "no document" until the next Attach.
  void Detach();
  void Stop();
  bool Serving() const { return server_ != nullptr; }
  unsigned short Port() const;

 private:
  SnapshotBox box_;
  std::unique_ptr<SnapshotPublisher> publisher_;
  std::unique_ptr<HttpRoutes> routes_;
  std::unique_ptr<HttpServer> server_;
};

}  // namespace Velmara
