// The POSIX side of the serial layer. Everything above this file speaks in terms of
// reads, writes and time-outs; only here do termios, poll() and file descriptors appear,
// so the rest stays the same on any system the program is ported to.
#include "serial/PosixPort.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "serial/LineCounters.hpp"

namespace Velmara::SerComm {

// The line settings read from the device. valid lets WriteLineSettings build on them, and Close
// clears it.
struct PosixPort::Saved {
  termios tio{};
  bool valid = false;
};

namespace {

// Only these rates are supported; any other baud rate makes WriteLineSettings fail with EINVAL.
bool SpeedOf(unsigned baud, speed_t& out) {
  struct Pair {
    unsigned baud;
    speed_t speed;
  };
  static constexpr Pair kSpeeds[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},
                                     {9600, B9600},   {19200, B19200}, {38400, B38400},
                                     {57600, B57600}, {115200, B115200}};
  for (const auto& p : kSpeeds)
    if (p.baud == baud) {
      out = p.speed;
      return true;
    }
  return false;
}

// Raw byte mode without software flow control or parity checking. Clearing ISTRIP keeps bit 7,
// where the software parity travels. CLOCAL ignores the modem lines, and VMIN/VTIME of 0 make
// read() return at once, since waiting is done with poll().
void MakeRaw(termios& tio) {
  cfmakeraw(&tio);
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNPAR | PARMRK);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | HUPCL);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
}

// A signal restarts poll() with the full wait again; callers recheck their deadline on each loop.
int PollRetrying(pollfd* fds, nfds_t n, int waitMs) {
  for (;;) {
    const int r = ::poll(fds, n, waitMs);
    if (r >= 0 || errno != EINTR) return r;
  }
}

}  // namespace

PosixPort::PosixPort() : saved_(std::make_unique<Saved>()) {
  // The eventfd lets Cancel wake a waiting poll(). If it cannot be created, wakeFd_ is negative
  // and poll() watches only the port.
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

PosixPort::~PosixPort() {
  Close();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool PosixPort::Open(const std::string& path, bool exclusive) {
  // Reopening first closes the previous descriptor, which also clears the cancel flag and the
  // saved settings.
  if (IsOpen()) Close();
  int fd;
  // O_NONBLOCK keeps reads and writes from blocking; Read and Write do their waiting in poll().
  do fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  // The lock is an advisory flock taken without waiting. If another descriptor holds it, the open
  // fails and the new descriptor is closed.
  if (exclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error_ = errno;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

// I/O goes through the master side. The slave is put in raw mode, held open until Close, and its
// path is handed back so it can be opened as the device end.
bool PosixPort::OpenPseudoTerminal(std::string& slavePath) {
  if (IsOpen()) Close();
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    error_ = errno;
    return false;
  }
  char name[128] = {};
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
    error_ = errno;
    ::close(master);
    return false;
  }
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios tio{};
  if (slave < 0 || ::tcgetattr(slave, &tio) != 0) {
    error_ = errno;
    if (slave >= 0) ::close(slave);
    ::close(master);
    return false;
  }
  MakeRaw(tio);
  ::tcsetattr(slave, TCSANOW, &tio);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  fd_ = master;
  slaveFd_ = slave;
  slavePath = name;
  return true;
}

bool PosixPort::ReadLineSettings() {
  // Write line settings only after this has succeeded, since they start from the settings saved
  // here.
  if (::tcgetattr(fd_, &saved_->tio) != 0) {
    error_ = errno;
    saved_->valid = false;
    return false;
  }
  saved_->valid = true;
  return true;
}

// Each successful call stores what it applied, so the next call starts from it.
bool PosixPort::WriteLineSettings(const LineConfig& config) {
  if (!saved_->valid) {
    error_ = EINVAL;
    return false;
  }
  termios tio = saved_->tio;
  MakeRaw(tio);
  speed_t speed{};
  if (!SpeedOf(config.baudRate, speed)) {
    error_ = EINVAL;
    return false;
  }
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  // Size, parity and stop bits are cleared before being set. A byteSize other than 5 to 7 gives 8
  // bits, parity 1 is odd, 2 is even and other values mean none, and stopBits 2 gives two stop
  // bits, anything else one.
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
  switch (config.byteSize) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
  }
  if (config.parity == 1) tio.c_cflag |= PARENB | PARODD;
  if (config.parity == 2) tio.c_cflag |= PARENB;
  if (config.stopBits == 2) tio.c_cflag |= CSTOPB;
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
    error_ = errno;
    return false;
  }
  saved_->tio = tio;
  return true;
}

// Returns when count bytes arrived, when enough accepts the bytes so far, on time-out, on cancel
// or on error. res.count always tells how much of buffer holds data.
PosixPort::Result PosixPort::Read(std::uint8_t* buffer, std::size_t count, const Enough& enough) {
  Result res;
  if (!IsOpen()) return {0, Status::Failed, EBADF};
  auto deadline = PortDeadline::ForRead(timeouts_, count, PortClock::now());
  while (res.count < count) {
    // The flag persists until Close, so a Cancel issued before this call also stops it.
    if (cancelled_.load()) return {res.count, Status::Cancelled, 0};
    const int waitMs = deadline.WaitMs(PortClock::now());
    // A result of -1 (no limit) is handed to poll(), which then waits without a time limit.
    if (waitMs == 0) {
      res.status = Status::TimedOut;
      return res;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int r = PollRetrying(fds, wakeFd_ >= 0 ? 2 : 1, waitMs);
    if (r < 0) return {res.count, Status::Failed, errno};
    if (r == 0) continue;  // the deadline check above reports the time-out
    // The wake descriptor is checked before port data, so a cancel wins even with bytes pending.
    // It is not drained here, so later waits also return at once until Close.
    if (wakeFd_ >= 0 && (fds[1].revents & POLLIN)) return {res.count, Status::Cancelled, 0};
    if (fds[0].revents & POLLIN) {
      const ssize_t got = ::read(fd_, buffer + res.count, count - res.count);
      if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return {res.count, Status::Failed, errno};
      }
      // On a terminal, a read of 0 bytes after POLLIN means the other end hung up.
      if (got == 0) return {res.count, Status::Failed, EIO};  // hung up
      res.count += static_cast<std::size_t>(got);
      TheLineCounters().read_.fetch_add(static_cast<std::uint64_t>(got), std::memory_order_relaxed);
      deadline.ByteArrived(PortClock::now());
      // enough sees every byte received so far, letting a caller stop before count bytes.
      if (enough && enough(std::span<const std::uint8_t>(buffer, res.count))) return res;
    } else if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      return {res.count, Status::Failed, EIO};
    }
  }
  return res;
}

PosixPort::Result PosixPort::Write(const std::uint8_t* data, std::size_t count) {
  Result res;
  if (!IsOpen()) return {0, Status::Failed, EBADF};
  const auto deadline = PortDeadline::ForWrite(timeouts_, count, PortClock::now());
  while (res.count < count) {
    if (cancelled_.load()) return {res.count, Status::Cancelled, 0};
    // The write is tried first; the loop waits only when the driver accepted nothing.
    const ssize_t put = ::write(fd_, data + res.count, count - res.count);
    if (put > 0) {
      res.count += static_cast<std::size_t>(put);
      TheLineCounters().written_.fetch_add(static_cast<std::uint64_t>(put), std::memory_order_relaxed);
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) return {res.count, Status::Failed, errno};
    if (put < 0 && errno == EINTR) continue;
    // A write that returned 0 or EAGAIN falls through to waiting for POLLOUT.
    const int waitMs = deadline.WaitMs(PortClock::now());
    if (waitMs == 0) {
      res.status = Status::TimedOut;
      return res;
    }
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
    const int r = PollRetrying(fds, wakeFd_ >= 0 ? 2 : 1, waitMs);
    if (r < 0) return {res.count, Status::Failed, errno};
    if (wakeFd_ >= 0 && (fds[1].revents & POLLIN)) return {res.count, Status::Cancelled, 0};
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return {res.count, Status::Failed, EIO};
  }
  return res;
}

bool PosixPort::FlushInput() {
  if (!IsOpen()) return false;
  if (::tcflush(fd_, TCIFLUSH) == 0) return true;
  error_ = errno;
  return false;
}

// Can be called from another thread while Read or Write waits. Without an eventfd it returns
// false, but the flag still stops the next loop pass.
bool PosixPort::Cancel() {
  cancelled_.store(true);
  if (wakeFd_ < 0) return false;
  const std::uint64_t one = 1;
  ssize_t r;
  do r = ::write(wakeFd_, &one, sizeof one);
  while (r < 0 && errno == EINTR);
  // A full counter means a signal is already pending, which counts as success.
  return r == sizeof one || (r < 0 && errno == EAGAIN);  // EAGAIN: already signalled
}

bool PosixPort::Close() {
  bool ok = true;
  if (fd_ >= 0) {
    // After EINTR the descriptor is treated as closed and not retried.
    if (::close(fd_) != 0 && errno != EINTR) {
      error_ = errno;
      ok = false;
    }
    fd_ = -1;
  }
  if (slaveFd_ >= 0) {
    ::close(slaveFd_);
    slaveFd_ = -1;
  }
  if (wakeFd_ >= 0) {
    // A pending wake is drained so the next open does not start out cancelled; the eventfd is
    // non-blocking, so the loop ends when it is empty.
    std::uint64_t drained = 0;
    while (::read(wakeFd_, &drained, sizeof drained) > 0) {
    }
  }
  cancelled_.store(false);
  saved_->valid = false;
  return ok;
}

}  // namespace Velmara::SerComm
