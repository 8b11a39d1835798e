/*
 * Names the log file of an address and appends one line per registration: a time stamp, " : " for
 * readings or " ; " for settings, the image as upper-case hex, and a line feed. The file is opened
 * in append mode for each line and closed again; a last line without a line feed is ended first,
 * and any failure goes to the error log with its errno.
 */
#include "history/MasterLog.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/ParamLists.hpp"
#include "values/IntText.hpp"

namespace Velmara {

std::string MasterLogFileName(int address) { return "VL_Master_Log_" + int2dec(address, 4) + ".txt"; }

namespace {

// Whether the file's last byte is something other than a line end.
bool EndsTorn(int fd) {
  // An empty file, or one whose size cannot be had, counts as not torn.
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size <= 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

int WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that puts nothing is reported as EIO, so the loop cannot spin forever.
    if (put <= 0) return put < 0 ? errno : EIO;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

}  // namespace

bool AppendMasterLog(int address, const VUC& image, const std::filesystem::path& folder, MasterLogKind kind) {
  std::string line = TimeStampTextA() + (kind == MasterLogKind::Readings ? " : " : " ; ");
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::uint8_t b : image) {
    // Example: byte 0x3C becomes "3C", high nibble first.
    line += kHex[b >> 4];
    line += kHex[b & 0x0F];
  }
  line += '\n';
  const std::filesystem::path file = folder / MasterLogFileName(address);
  int error = 0;
  int fd;
  do fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = errno;
  } else {
    // The line feed goes in front of the line, so ending the torn line and writing the new one
    // happen in the same WriteAll.
    if (EndsTorn(fd)) line.insert(line.begin(), '\n');
    error = WriteAll(fd, line);
    // A close interrupted by a signal is not taken as a failed write.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  }
  if (error == 0) return true;
  ErrorLog() << TimeStampText() << L" Impossible to write the master log " << file.string() << L", error nr " << error << L"\n";
  return false;
}

bool AppendMasterLog(int address, const ParList& params, const InstrPars& values,
                     const std::filesystem::path& folder, MasterLogKind kind) {
  VUC image;
  try {
    image = ToVUC(params, values);
  } catch (const std::exception& e) {
    ErrorLog() << TimeStampText() << L" Impossible to write the master log of instrument nr. " << address << L": "
               << e.what() << L"\n";
    return false;
  }
  return AppendMasterLog(address, image, folder, kind);
}

}  // namespace Velmara
