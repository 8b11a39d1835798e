#include "history/HistoryReader.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "catalogue/ParamLists.hpp"
#include "network/Node.hpp"
#include "history/MasterLog.hpp"
#include "values/Image.hpp"
#include "values/WireLayout.hpp"

namespace Velmara {

namespace {

constexpr std::string_view kNoLink = "*** no link ***";
// Read size, and the longest line head kept in full: a longer (damaged) line is judged by
// its first kChunk bytes, apart from the "no link" mark, which is looked for everywhere.
constexpr std::size_t kChunk = std::size_t{1} << 20;
// One blank, the clock time and date, one blank.
constexpr std::ptrdiff_t kStampRest = 19;

// The blanks a stream skips before a number or a character.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal long as a stream reads it: leading blanks, an optional sign, then digits.
// False when there are no digits or the number does not fit a long.
bool ReadLong(const char*& p, const char* end, long& out) {
  while (p < end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || *p < '0' || *p > '9') return false;
  const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1UL : LONG_MAX;
  unsigned long value = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    const unsigned long digit = static_cast<unsigned long>(*p++ - '0');
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  out = negative ? static_cast<long>(0UL - value) : static_cast<long>(value);
  return true;
}

// The digit value of a hexadecimal character; any other character gives what the logger's
// reader always gave (c - 55), so lower-case digits yield values above 15.
constexpr int Digit(char c) { return (c >= '0' && c <= '9') ? c - '0' : c - 55; }

// Digit() and IsBlank() of every byte, for the usual line.
struct CharTables {
  std::uint8_t digit[256];
  std::uint8_t blank[256];
  constexpr CharTables() : digit(), blank() {
    for (int c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      digit[c] = static_cast<std::uint8_t>(Digit(ch) & 0xFF);
      blank[c] = IsBlank(ch) ? 1 : 0;
    }
  }
};
constexpr CharTables kChars;

class LogReader {
 public:
  LogReader(const ParList& typeParams, const std::vector<HistorySeries>& series, long from, long to,
            bool allReadings, HistoryData& out)
      : from_(from), to_(to), out_(out) {
    const ParList readings = ReadingParams(typeParams);
    TypeList types;
    types.reserve(readings.size());
    for (std::size_t k = 0; k < readings.size(); ++k) {
      ranges_.push_back(readings[k]->Range());
      types.push_back(ranges_.back().get());
      const HistorySeries choice = k < series.size() ? series[k] : HistorySeries{};
      if (!allReadings && !choice.plotted_) continue;
      selected_.push_back(k);
      out_.labels_.push_back(choice.label_);
    }
    out_.values_.assign(selected_.size(), {});
    layout_ = ImageLayout(types);
    image_.assign(ImageSize(types), 0);
    decoded_.assign(selected_.size(), 0.0);
    for (std::size_t k : selected_) slots_.push_back(layout_[k]);
  }

  // What is known of the file, for sizing the series once instead of growing them.
  void SetFileShape(std::uint64_t size, std::optional<long> lastTime) {
    fileSize_ = size;
    lastTime_ = lastTime;
  }

  // False when the reading stops here. offset: the line's place in the file; noLinkBeyond:
  // the mark lies past the kept head.
  bool Line(const char* begin, const char* end, std::uint64_t offset, bool noLinkBeyond) {
    const char* p = begin;
    long t = 0;
    // A line before the period costs only its time.
    if (!ReadLong(p, end, t) || t < from_ || t <= last_) return true;
    const std::string_view line(begin, static_cast<std::size_t>(end - begin));
    if (noLinkBeyond || line.find(kNoLink) != std::string_view::npos) return true;
    if (t > to_) return false;
    last_ = t;  // also when the rest of the line turns out unusable

    if (end - p < kStampRest) return true;
    p += kStampRest;
    while (p < end && IsBlank(*p)) ++p;
    if (p == end || *p != ':') return true;  // a settings line or a damaged one
    ++p;
    if (p < end) ++p;

    if (!FastImage(p, end))
      for (std::uint8_t& byte : image_) {
        while (p < end && IsBlank(*p)) ++p;
        if (p == end) return true;
        const int high = Digit(*p++);
        while (p < end && IsBlank(*p)) ++p;
        if (p == end) return true;
        const int low = Digit(*p++);
        byte = static_cast<std::uint8_t>((16 * high + low) & 0xFF);
      }
    long sinceFrom = 0;
    if (__builtin_sub_overflow(t, from_, &sinceFrom)) return true;
    try {
      for (std::size_t j = 0; j < slots_.size(); ++j)
        decoded_[j] = DecodeDouble(slots_[j], image_.data());
    } catch (const std::exception&) {
      return true;  // a value its type refuses: only this line is lost
    }
    if (out_.times_.empty()) Reserve(t, offset, static_cast<std::uint64_t>(end - begin) + 1);
    out_.times_.push_back(sinceFrom);
    for (std::size_t j = 0; j < slots_.size(); ++j) out_.values_[j].push_back(decoded_[j]);
    return true;
  }

 private:
  // The usual image: all digits in one run, no blanks. False (nothing decided) otherwise.
  bool FastImage(const char* p, const char* end) {
    const std::size_t n = image_.size();
    if (static_cast<std::size_t>(end - p) < 2 * n) return false;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    unsigned blanks = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char high = u[2 * i];
      const unsigned char low = u[2 * i + 1];
      blanks |= kChars.blank[high] | kChars.blank[low];
      image_[i] = static_cast<std::uint8_t>(kChars.digit[high] * 16 + kChars.digit[low]);
    }
    return blanks == 0;
  }

  // Guesses the number of samples from the first one: the rest of the file in lines of this
  // length, in proportion to the part of the file's time span inside the period. A wrong
  // guess only costs growth or spare capacity, never more than the file's lines.
  void Reserve(long first, std::uint64_t offset, std::uint64_t lineLength) {
    if (!lastTime_ || *lastTime_ <= first || offset >= fileSize_) return;
    const double lines = static_cast<double>(fileSize_ - offset) / static_cast<double>(lineLength);
    const double share = (static_cast<double>(std::min(to_, *lastTime_)) - first) /
                         (static_cast<double>(*lastTime_) - first);
    double guess = lines * std::clamp(share, 0.0, 1.0) * 1.02 + 16;
    guess = std::min(guess, static_cast<double>(to_) - first + 1);
    const auto n = static_cast<std::size_t>(guess);
    out_.times_.reserve(n);
    AdviseHugePages(out_.times_);
    for (auto& v : out_.values_) {
      v.reserve(n);
      AdviseHugePages(v);
    }
  }

  // Series of a long log fill hundreds of megabytes: large pages spare one page fault per
  // 4 KiB, which costs more than decoding the lines.
  template <class T>
  static void AdviseHugePages(const std::vector<T>& v) {
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto first = reinterpret_cast<std::uintptr_t>(v.data());
    const std::uintptr_t begin = (first + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (first + v.capacity() * sizeof(T)) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }

  long from_;
  long to_;
  long last_ = 0;
  std::uint64_t fileSize_ = 0;
  std::optional<long> lastTime_;
  HistoryData& out_;
  std::vector<std::shared_ptr<const RTTRange>> ranges_;  // keeps the slots' types alive
  std::vector<std::size_t> selected_;
  std::vector<WireSlot> layout_;
  std::vector<WireSlot> slots_;
  std::vector<std::uint8_t> image_;
  std::vector<double> decoded_;
};

// Closes the descriptor on every way out.
struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

ssize_t ReadSome(int fd, char* into, std::size_t size) {
  ssize_t got;
  do got = ::read(fd, into, size);
  while (got < 0 && errno == EINTR);
  return got;
}

std::string ReadFailure(const std::filesystem::path& file, int error) {
  return "cannot read the master log " + file.string() + ": " +
         std::error_code(error, std::generic_category()).message();
}

// The time of the file's last line that starts with one, from its last 64 KiB.
std::optional<long> LastTime(int fd, std::uint64_t size) {
  constexpr std::uint64_t kTail = 64 * 1024;
  const std::uint64_t start = size > kTail ? size - kTail : 0;
  std::string tail(size - start, '\0');
  ssize_t got;
  do got = ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(start));
  while (got < 0 && errno == EINTR);
  if (got <= 0) return std::nullopt;
  tail.resize(static_cast<std::size_t>(got));
  std::size_t lineEnd = tail.size();
  while (lineEnd > 0) {
    const std::size_t nl = lineEnd > 1 ? tail.rfind('\n', lineEnd - 2) : std::string::npos;
    const std::size_t lineBegin = nl == std::string::npos ? 0 : nl + 1;
    if (lineBegin == 0 && start > 0) break;  // the line may have begun before the tail
    const char* p = tail.data() + lineBegin;
    long t = 0;
    if (ReadLong(p, tail.data() + lineEnd, t)) return t;
    lineEnd = lineBegin;
  }
  return std::nullopt;
}

// Feeds the file line by line to the reader. Returns the failure text, empty when the file
// was read to its end or to the stop.
std::string Feed(int fd, const std::filesystem::path& file, LogReader& reader) {
  std::vector<char> buffer(kChunk);
  char* const base = buffer.data();
  std::uint64_t consumed = 0;  // file offset of base
  std::size_t begin = 0;
  std::size_t end = 0;
  bool atEnd = false;
  for (;;) {
    if (const void* nl = std::memchr(base + begin, '\n', end - begin)) {
      const char* lineEnd = static_cast<const char*>(nl);
      if (!reader.Line(base + begin, lineEnd, consumed + begin, false)) return {};
      begin = static_cast<std::size_t>(lineEnd - base) + 1;
      continue;
    }
    if (atEnd) {
      if (begin < end) reader.Line(base + begin, base + end, consumed + begin, false);
      return {};
    }
    if (begin > 0) {
      consumed += begin;
      std::memmove(base, base + begin, end - begin);
      end -= begin;
      begin = 0;
    }
    if (end == buffer.size()) {
      // A line longer than the buffer: keep its head, look for the mark in the rest.
      const std::string head(base, end);
      const std::uint64_t headOffset = consumed;
      std::string carry = head.substr(head.size() - (kNoLink.size() - 1));
      bool noLink = false;
      for (;;) {
        consumed += end;
        const ssize_t got = ReadSome(fd, base, buffer.size());
        if (got < 0) return ReadFailure(file, errno);
        end = static_cast<std::size_t>(got);
        const char* nl = static_cast<const char*>(std::memchr(base, '\n', end));
        const std::size_t part = nl != nullptr ? static_cast<std::size_t>(nl - base) : end;
        const std::string_view piece(base, part);
        const std::string seam = carry + std::string(piece.substr(0, kNoLink.size() - 1));
        noLink = noLink || seam.find(kNoLink) != std::string::npos ||
                 piece.find(kNoLink) != std::string_view::npos;
        if (nl != nullptr || got == 0) {
          atEnd = got == 0;
          begin = nl != nullptr ? part + 1 : end;
          break;
        }
        const std::string joined = carry + std::string(piece);
        carry = joined.substr(joined.size() - std::min(joined.size(), kNoLink.size() - 1));
      }
      if (!reader.Line(head.data(), head.data() + head.size(), headOffset, noLink)) return {};
      continue;
    }
    const ssize_t got = ReadSome(fd, base + end, buffer.size() - end);
    if (got < 0) return ReadFailure(file, errno);
    if (got == 0) atEnd = true;
    end += static_cast<std::size_t>(got);
  }
}

}  // namespace

HistoryData ReadHistory(const ParList& typeParams, const std::vector<HistorySeries>& series,
                        const std::filesystem::path& masterLog, long from, long to,
                        bool allReadings) {
  HistoryData out;
  LogReader reader(typeParams, series, from, to, allReadings, out);
  int fd;
  do fd = ::open(masterLog.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    out.error_ = "cannot open the master log " + masterLog.string() + ": " +
                 std::error_code(errno, std::generic_category()).message();
    return out;
  }
  const FdCloser closer{fd};
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    reader.SetFileShape(size, LastTime(fd, size));
  }
  out.error_ = Feed(fd, masterLog, reader);
  return out;
}

HistoryData ReadHistory(const ParList& typeParams, const std::vector<HistorySeries>& series,
                        int address, long from, long to, const std::filesystem::path& folder,
                        bool allReadings) {
  return ReadHistory(typeParams, series, folder / MasterLogFileName(address), from, to,
                     allReadings);
}

std::vector<HistorySeries> PlotSeriesOf(const Node& node) {
  std::vector<HistorySeries> series;
  const ParList& params = node.Params();
  const auto& plot = node.VIPOPlt();
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (!params[i]->IsRead()) continue;
    series.push_back(i < plot.size() ? HistorySeries{plot[i].pltTextOpt_, plot[i].pltDefOpt_}
                                     : HistorySeries{});
  }
  return series;
}

HistoryData ReadHistory(const Node& node, int address, long from, long to,
                        const std::filesystem::path& folder, bool allReadings) {
  return ReadHistory(node.Params(), PlotSeriesOf(node), address, from, to, folder, allReadings);
}

}  // namespace Velmara
