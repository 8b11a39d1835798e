#pragma once
// The remote status's HTTP/1.1 server (Boost.Beast on its own Asio threads). It bounds what
// a client can hold: the request head's size, the target's length, the number of open
// connections, and the time a request head may take to arrive (a slow or idle client is
// cut). A request with a body is refused. Routes and checks of method and token are the
// handler's (HttpRoutes).
//
// Threads: Start and Stop from one thread (the GUI thread); the handler runs on the
// server's threads and must be safe there.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "http/HttpMessage.hpp"

namespace Velmara {

struct HttpServerLimits {
  std::size_t maxConnections_ = 64;
  std::size_t maxHeadBytes_ = 8192;    // request line and fields together
  std::size_t maxTargetBytes_ = 2048;
  std::chrono::milliseconds requestTimeout_{10000};  // for each whole request head, also when idle
  std::chrono::milliseconds writeTimeout_{10000};
  int threads_ = 1;
};

class HttpServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  explicit HttpServer(Handler handler, HttpServerLimits limits = {});
  // Stops.
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds address:port (0: any free port) and starts the threads; false with the reason.
  bool Start(const std::string& address, unsigned short port, std::string& why);
  // The bound port, after Start.
  unsigned short Port() const;
  // Closes every connection and joins the threads. Idempotent.
  void Stop();
  // Connections open now (for tests and the load benchmark).
  std::size_t Connections() const;

  struct Impl;  // the source's only

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace Velmara
