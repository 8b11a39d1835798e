/*
 * Builds lock-file paths from environment variables or a hashed key, and takes an exclusive
 * non-blocking flock on such a file. The descriptor stays open in fd_ for the object's lifetime,
 * so the lock holds until destruction or process end.
 */
#include "base/InstanceLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Velmara {

std::filesystem::path InstanceLock::DefaultPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::filesystem::path folder = (runtime != nullptr && *runtime != '\0') ? runtime : "/tmp";
  return folder / (std::string(kName) + ".lock");
}

std::filesystem::path InstanceLock::SharedFolder() {
  const char* folder = std::getenv("NORVANE_LOCK_DIR");
  if (folder != nullptr && *folder != '\0') return folder;
  return DefaultPath().parent_path();
}

std::filesystem::path InstanceLock::PathFor(const std::filesystem::path& folder, const std::string& kind,
                                            const std::string& key) {
  // FNV-1a: a path can be longer than a file name may be; the file holds the path itself.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : key) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  // Sixteen hex digits with leading zeros, so every key gives a name of the same length; the 17th
  // byte holds the terminator.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return folder / ("norvane-" + kind + "-" + hex + ".lock");
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

InstanceLock::Result InstanceLock::Take(const std::filesystem::path& file, std::string& why, const std::string& note) {
  // A second Take on a held lock returns Taken without opening anything, even for a different
  // file.
  if (fd_ >= 0) return Result::Taken;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = file.string() + ": " + std::strerror(errno);
    return Result::Failed;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; only that case is HeldByAnother, any
  // other error is Failed.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HeldByAnother;
    why = file.string() + ": " + std::strerror(error);
    return Result::Failed;
  }
  fd_ = fd;
  // The lock is already kept here, so a failed truncate or write leaves it taken with the file's
  // old text.
  if (!note.empty() && ::ftruncate(fd, 0) == 0) {
    const std::string text = note + "\n";
    [[maybe_unused]] const auto written = ::write(fd, text.data(), text.size());
  }
  return Result::Taken;
}

}  // namespace Velmara
