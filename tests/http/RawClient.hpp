#pragma once
// A plain TCP client for the server tests: sends exactly the bytes given, so that broken
// requests reach the server as they are.

#include <chrono>
#include <string>

namespace Velmara::Test {

class RawClient {
 public:
  // Connects to 127.0.0.1:port; Ok() false when it cannot.
  explicit RawClient(unsigned short port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Ok() const { return fd_ >= 0; }
  // False when the server closed the connection.
  bool Send(const std::string& bytes);
  // Everything received until the server closes or `wait` passes without a byte.
  std::string ReadAll(std::chrono::milliseconds wait = std::chrono::milliseconds(3000));
  // One whole response (head and Content-Length body), or what came before a close.
  std::string ReadResponse(std::chrono::milliseconds wait = std::chrono::milliseconds(3000));
  // True when the server closed the connection within `wait`.
  bool ClosedWithin(std::chrono::milliseconds wait);

 private:
  // Appends what arrives within wait; false when nothing did or the peer closed.
  bool ReceiveMore(std::string& out, std::chrono::milliseconds wait);
  int fd_ = -1;
  std::string pending_;
};

// GET target with the fields given (each "Name: value\r\n") over a new connection.
std::string Get(unsigned short port, const std::string& target, const std::string& fields = "");
// The status code of a response text, 0 when none.
int StatusOf(const std::string& response);
std::string BodyOf(const std::string& response);

}  // namespace Velmara::Test
