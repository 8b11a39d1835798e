/*
 * Writes a file so that the target holds either its old bytes or its complete new bytes. The bytes
 * go to a hidden temporary file in the target's folder, are synced, and are renamed over the
 * target; the folder is then synced too. ReadWholeFile reads a file in one go, refusing one larger
 * than a limit. Both functions report failures as false with a message built from errno.
 */
#include "document/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace Velmara {

namespace {

// Must run before any further system call, since close or unlink could change errno.
bool Fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error) {
  // The temporary file sits in the target's own folder so that the rename stays on one file
  // system.
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + target.filename().string() + ".tmpXXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Fail(error, "cannot create a temporary file in " + folder.string());
  // mkstemp makes the file private; give it the usual permissions of a new document.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);

  // Builds the message before close and unlink so that it reports the errno of the failed write or
  // sync.
  auto abandon = [&](const std::string& what) {
    const bool result = Fail(error, what);
    ::close(fd);
    ::unlink(pattern.c_str());
    return result;
  };
  std::size_t done = 0;
  // Loops over partial writes and retries after an interrupted call.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + pattern);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return abandon("cannot sync " + pattern);
  // After a failed close the descriptor is gone, so only the file is removed.
  if (::close(fd) != 0) {
    const bool result = Fail(error, "cannot close " + pattern);
    ::unlink(pattern.c_str());
    return result;
  }
  if (std::rename(pattern.c_str(), target.c_str()) != 0) {
    const bool result = Fail(error, "cannot replace " + target.string());
    ::unlink(pattern.c_str());
    return result;
  }
  // Syncing the folder makes the rename itself durable; if the folder cannot be opened, the write
  // still counts as done.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes,
                   std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(error, "cannot open " + file.string());
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return Fail(error, "cannot read " + file.string());
  // A file that is too large is refused before reading; errno says nothing here, so no system
  // message is added.
  if (static_cast<std::uintmax_t>(size) > maxBytes) {
    if (error != nullptr) *error = "file too large: " + file.string();
    return false;
  }
  in.seekg(0);
  bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(bytes.data(), size)) return Fail(error, "cannot read " + file.string());
  return true;
}

}  // namespace Velmara
