#include "export/CompoundFile.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/AtomicFile.hpp"

// glib and libgsf stay in this file: their macros clash with Qt's in outer layers.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

namespace Velmara::YExcel {

namespace {

// Writes the compound file through libgsf into an open stdio file; true when every write
// and every close reported success.
bool WriteOle(FILE* file, const char* streamName,
              const std::vector<std::span<const std::uint8_t>>& pieces, std::string& error) {
  GsfOutput* sink = gsf_output_stdio_new_FILE("workbook", file, TRUE);
  if (sink == nullptr) {
    error = "cannot open an output";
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
  if (!ok) error = "cannot write the workbook";
  return ok;
}

}  // namespace

bool SaveCompoundFile(const std::filesystem::path& target, const char* streamName,
                      const std::vector<std::span<const std::uint8_t>>& pieces, std::string& error) {
  static std::once_flag gsfReady;
  std::call_once(gsfReady, [] { gsf_init(); });

  // libgsf writes through stdio; its own stream on a copy of the descriptor is flushed and
  // closed here, and the atomic writer syncs and renames the file.
  auto fill = [&](int fd, std::string& why) {
    const int copy = ::dup(fd);
    FILE* file = copy < 0 ? nullptr : ::fdopen(copy, "wb");
    if (file == nullptr) {
      why = std::strerror(errno);
      if (copy >= 0) ::close(copy);
      return false;
    }
    bool ok = WriteOle(file, streamName, pieces, why);
    if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0)) {
      why = std::strerror(errno);
      ok = false;
    }
    if (std::fclose(file) != 0 && ok) {
      why = std::strerror(errno);
      ok = false;
    }
    return ok;
  };
  return WriteFileAtomically(target, fill, &error);
}

}  // namespace Velmara::YExcel
