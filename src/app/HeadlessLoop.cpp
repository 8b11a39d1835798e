#include "app/HeadlessLoop.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

namespace Velmara {

namespace {

// The pipe the handler writes to; set before the handlers are installed.
std::atomic<int> gSignalWrite{-1};
int gSignalRead = -1;

extern "C" void OnEndSignal(int) {
  const int saved = errno;
  const int fd = gSignalWrite.load();
  if (fd >= 0) {
    const char byte = 'q';
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

HeadlessLoop::HeadlessLoop() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    why_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  gSignalRead = fds[0];
  gSignalWrite.store(fds[1]);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    why_ = std::string("eventfd: ") + std::strerror(errno);
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (::sigaction(SIGINT, &action, nullptr) != 0 || ::sigaction(SIGTERM, &action, nullptr) != 0) {
    why_ = std::string("sigaction: ") + std::strerror(errno);
    return;
  }
  ok_ = true;
}

HeadlessLoop::~HeadlessLoop() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  const int write = gSignalWrite.exchange(-1);
  if (write >= 0) ::close(write);
  if (gSignalRead >= 0) ::close(gSignalRead);
  gSignalRead = -1;
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void HeadlessLoop::Wake() {
  const std::uint64_t one = 1;
  // A full counter already means "jobs wait"; nothing is lost.
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

HeadlessLoop::Event HeadlessLoop::Wait() {
  for (;;) {
    pollfd fds[2] = {{gSignalRead, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int n = ::poll(fds, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Event::Quit;  // cannot wait any more: end cleanly rather than spin
    }
    if (fds[0].revents != 0) return Event::Quit;
    if (fds[1].revents != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &count, sizeof count);
      return Event::Jobs;
    }
  }
}

}  // namespace Velmara

namespace Velmara {

void HeadlessLoop::WaitAtMost(std::chrono::milliseconds upTo) {
  // Only the wake-up: an end request stays in its pipe until Wait() takes it.
  pollfd fd = {wakeFd_, POLLIN, 0};
  if (::poll(&fd, 1, static_cast<int>(upTo.count())) <= 0) return;
  std::uint64_t value = 0;
  [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &value, sizeof value);
}

}  // namespace Velmara
