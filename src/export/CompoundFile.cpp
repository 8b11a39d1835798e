#include "export/CompoundFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

// glib and libgsf stay in this file: their macros clash with Qt's in outer layers.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

namespace Velmara::YExcel {

namespace {

std::string SystemError(const std::string& what, const std::filesystem::path& file, int err) {
  return what + " " + file.string() + ": " + std::strerror(err);
}

// A new file with a name nobody else uses, in the target's folder so that the final rename
// never crosses file systems. O_EXCL keeps an existing file safe; the mode is the usual one
// for new files, narrowed by the user's umask.
int CreateTemporary(const std::filesystem::path& folder, std::filesystem::path& temp,
                    std::string& error) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, ".xls-%d-%u-%08x.tmp", static_cast<int>(getpid()),
                  counter.fetch_add(1), static_cast<unsigned>(random()));
    temp = folder / name;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = SystemError("cannot create a file in", folder, errno);
      return -1;
    }
  }
  error = "cannot find a free temporary name in " + folder.string();
  return -1;
}

// Writes the compound file through libgsf into an open stdio file; true when every write
// and every close reported success.
bool WriteOle(FILE* file, const std::filesystem::path& temp, const char* streamName,
              const std::vector<std::span<const std::uint8_t>>& pieces, std::string& error) {
  GsfOutput* sink = gsf_output_stdio_new_FILE(temp.c_str(), file, TRUE);
  if (sink == nullptr) {
    error = "cannot open an output on " + temp.string();
    return false;
  }
  bool ok = false;
  GsfOutfile* ole = gsf_outfile_msole_new(sink);
  if (ole != nullptr) {
    GsfOutput* stream = gsf_outfile_new_child(ole, streamName, FALSE);
    if (stream != nullptr) {
      // Past its first 4 KiB the compound file passes a stream straight to the file.
      ok = true;
      for (const auto& piece : pieces)
        if (ok && !piece.empty()) ok = gsf_output_write(stream, piece.size(), piece.data());
      ok = gsf_output_close(stream) && ok;
      g_object_unref(stream);
    }
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
  }
  // Closing the compound file normally closes its sink too.
  if (!gsf_output_is_closed(sink)) ok = gsf_output_close(sink) && ok;
  ok = ok && gsf_output_error(sink) == nullptr;
  g_object_unref(sink);
  if (!ok) error = "cannot write the workbook to " + temp.string();
  return ok;
}

}  // namespace

bool SaveCompoundFile(const std::filesystem::path& target, const char* streamName,
                      const std::vector<std::span<const std::uint8_t>>& pieces, std::string& error) {
  static std::once_flag gsfReady;
  std::call_once(gsfReady, [] { gsf_init(); });

  if (target.empty() || !target.has_filename()) {
    error = "no file name in \"" + target.string() + "\"";
    return false;
  }
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::filesystem::path temp;
  const int fd = CreateTemporary(folder, temp, error);
  if (fd < 0) return false;

  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    (void)::fchmod(fd, old.st_mode & 07777);

  FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    error = SystemError("cannot open", temp, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  bool ok = WriteOle(file, temp, streamName, pieces, error);
  if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0 || ::fsync(::fileno(file)) != 0)) {
    error = SystemError("cannot write", temp, errno);
    ok = false;
  }
  if (std::fclose(file) != 0 && ok) {
    error = SystemError("cannot close", temp, errno);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    error = SystemError("cannot replace", target, errno);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace Velmara::YExcel
