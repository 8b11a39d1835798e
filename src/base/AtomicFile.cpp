#include "base/AtomicFile.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace Velmara {

namespace {

bool Fail(std::string* error, const std::string& what, int err) {
  if (error != nullptr) *error = what + ": " + std::strerror(err);
  return false;
}

std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp";
}

// A temporary of this target is ".NAME.tmp" and six characters from mkstemp.
bool IsTemporaryOf(std::string_view entry, const std::string& prefix) {
  return entry.size() == prefix.size() + 6 && entry.substr(0, prefix.size()) == prefix;
}

// Every writer holds an exclusive flock on its temporary until the rename, and the kernel
// drops it when the writer dies: a temporary whose lock can be taken belongs to a save that
// will never finish.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, prefix)) continue;
    const std::filesystem::path stale = folder / entry->d_name;
    const int fd = ::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(stale.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

mode_t NewFileMode() {
  // umask() itself would have to be set to be read, racing with other threads and with the
  // scripts the program starts.
  mode_t mask = 022;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
      break;
    }
  }
  return 0666 & ~mask;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error) {
  return WriteFileAtomically(
      target, [bytes](int fd, std::string& why) { return WriteAll(fd, bytes, why); }, error);
}

bool WriteFileAtomically(const std::filesystem::path& target, const FileFiller& fill,
                         std::string* error) {
  if (target.empty() || !target.has_filename()) {
    if (error != nullptr) *error = "no file name in \"" + target.string() + "\"";
    return false;
  }
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string prefix = TemporaryPrefix(target);
  RemoveStaleTemporaries(folder, prefix);

  std::string temp = (folder / (prefix + "XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot create a temporary file in " + folder.string(), errno);
  ::flock(fd, LOCK_EX);

  auto abandon = [&](const std::string& what, int err) {
    ::unlink(temp.c_str());
    ::close(fd);
    return Fail(error, what, err);
  };
  // A replaced file keeps its permissions; mkstemp's are private.
  struct stat old {};
  const mode_t mode = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)
                          ? (old.st_mode & 07777)
                          : NewFileMode();
  if (::fchmod(fd, mode) != 0) return abandon("cannot set the permissions of " + temp, errno);

  std::string why;
  if (!fill(fd, why)) {
    ::unlink(temp.c_str());
    ::close(fd);
    if (error != nullptr) *error = "cannot write " + temp + (why.empty() ? "" : ": " + why);
    return false;
  }
  if (::fsync(fd) != 0) return abandon("cannot sync " + temp, errno);
  if (::rename(temp.c_str(), target.c_str()) != 0)
    return abandon("cannot replace " + target.string(), errno);
  // Closed only now: the lock must cover the temporary until it is renamed. Its data is
  // already synced, so a close error cannot lose anything.
  ::close(fd);
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes,
                   std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(error, "cannot open " + file.string(), errno);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return Fail(error, "cannot read " + file.string(), errno);
  if (static_cast<std::uintmax_t>(size) > maxBytes) {
    if (error != nullptr) *error = "file too large: " + file.string();
    return false;
  }
  in.seekg(0);
  bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(bytes.data(), size))
    return Fail(error, "cannot read " + file.string(), errno);
  return true;
}

}  // namespace Velmara
