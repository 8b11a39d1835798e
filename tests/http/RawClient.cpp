/*
 * Implements the raw test client over a blocking loopback TCP socket, using poll for every timed
 * read. Send pushes all bytes, and the readers gather bytes until a close or a silence as long as
 * wait. ReadResponse splits one response off by Content-Length and keeps the rest in pending_ for
 * the next read. Get, StatusOf and BodyOf are free helpers built on it for one-shot requests.
 */
#include "RawClient.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace Velmara::Test {

RawClient::RawClient(unsigned short port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On failure fd_ goes back to -1, so Ok() reports false and the destructor does not close it
  // twice.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawClient::~RawClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawClient::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE,
    // which would end the test process.
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool RawClient::ReceiveMore(std::string& out, std::chrono::milliseconds wait) {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
  char buf[65536];
  const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
  // recv returning 0 means the peer closed, and a negative value is an error; both end the
  // caller's read loop.
  if (n <= 0) return false;
  out.append(buf, static_cast<std::size_t>(n));
  return true;
}

std::string RawClient::ReadAll(std::chrono::milliseconds wait) {
  // Bytes left by an earlier ReadResponse come first, so nothing already received is lost.
  std::string out = std::move(pending_);
  pending_.clear();
  while (ReceiveMore(out, wait)) {
  }
  return out;
}

std::string RawClient::ReadResponse(std::chrono::milliseconds wait) {
  std::string out = std::move(pending_);
  pending_.clear();
  for (;;) {
    const auto end = out.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::size_t length = 0;
      const auto at = out.find("Content-Length: ");
      // 16 is the length of "Content-Length: ". The field counts only if it lies inside the head,
      // before the blank line.
      if (at != std::string::npos && at < end) length = std::strtoul(out.c_str() + at + 16, nullptr, 10);
      // For example, if the blank line starts at 100 and Content-Length is 3, the response ends at
      // 100 + 4 + 3 = 107.
      const std::size_t total = end + 4 + length;
      if (out.size() >= total) {
        pending_ = out.substr(total);
        return out.substr(0, total);
      }
    }
    if (!ReceiveMore(out, wait)) return out;
  }
}

bool RawClient::ClosedWithin(std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    // Data that arrives is dropped and the wait goes on; only recv reporting a close or an error
    // counts as closed.
    if (n <= 0) return true;
  }
}

std::string Get(unsigned short port, const std::string& target, const std::string& fields) {
  RawClient c(port);
  if (!c.Ok()) return "";
  c.Send("GET " + target + " HTTP/1.1\r\nHost: localhost\r\n" + fields + "Connection: close\r\n\r\n");
  return c.ReadAll();
}

int StatusOf(const std::string& response) {
  // "HTTP/1.1 200" is 12 characters, and the three digits start at offset 9.
  if (response.rfind("HTTP/1.1 ", 0) != 0 || response.size() < 12) return 0;
  return std::atoi(response.substr(9, 3).c_str());
}

std::string BodyOf(const std::string& response) {
  const auto end = response.find("\r\n\r\n");
  return end == std::string::npos ? "" : response.substr(end + 4);
}

}  // namespace Velmara::Test
