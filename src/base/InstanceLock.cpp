#include "base/InstanceLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Velmara {

std::filesystem::path InstanceLock::DefaultPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::filesystem::path folder = (runtime != nullptr && *runtime != '\0') ? runtime : "/tmp";
  return folder / (std::string(kName) + ".lock");
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

InstanceLock::Result InstanceLock::Take(const std::filesystem::path& file, std::string& why) {
  if (fd_ >= 0) return Result::Taken;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = file.string() + ": " + std::strerror(errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HeldByAnother;
    why = file.string() + ": " + std::strerror(error);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Taken;
}

}  // namespace Velmara
