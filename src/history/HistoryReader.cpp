#include "history/HistoryReader.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <exception>

#include "catalogue/ParamLists.hpp"
#include "network/Node.hpp"
#include "history/MasterLog.hpp"
#include "values/Image.hpp"
#include "values/WireLayout.hpp"
#include "values/WireMath.hpp"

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
  // A local cursor: stepping p itself stored it on every character, as a char read may
  // alias it.
  const char* q = p;
  while (q < end && IsBlank(*q)) ++q;
  bool negative = false;
  if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
  if (q == end || *q < '0' || *q > '9') {
    p = q;
    return false;
  }
  const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1UL : LONG_MAX;
  // Eighteen digits always fit: only the longer numbers pay for the overflow test, whose
  // division by a limit not known at compile time cost more than the rest of the line.
  unsigned long value = 0;
  const char* const unchecked = q + std::min<std::ptrdiff_t>(end - q, 18);
  while (q < unchecked && *q >= '0' && *q <= '9') value = value * 10 + static_cast<unsigned long>(*q++ - '0');
  while (q < end && *q >= '0' && *q <= '9') {
    const unsigned long digit = static_cast<unsigned long>(*q++ - '0');
    if (value > (limit - digit) / 10) {
      p = q;
      return false;
    }
    value = value * 10 + digit;
  }
  p = q;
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

// Two image characters, read as one little-endian 16-bit number, to their byte, with bit 8
// set when either is a blank: one look-up per byte of the usual line.
struct PairTable {
  std::uint16_t pair[65536];
  constexpr PairTable() : pair() {
    for (int high = 0; high < 256; ++high)
      for (int low = 0; low < 256; ++low)
        pair[high | (low << 8)] = static_cast<std::uint16_t>(
            ((kChars.digit[high] * 16 + kChars.digit[low]) & 0xFF) | ((kChars.blank[high] | kChars.blank[low]) << 8));
  }
};
constexpr PairTable kPairs;

// The selected entries grouped by how their bytes give the double, so that each group
// decodes in a loop of its own instead of a switch per value.
class DecodePlan {
 public:
  DecodePlan() = default;
  explicit DecodePlan(const std::vector<WireSlot>& slots) : slots_(slots) {
    for (std::size_t j = 0; j < slots.size(); ++j) {
      const Pick pick{j, slots[j].byteOffset};
      switch (slots[j].kind) {
        case WireKind::Temper: temper_.push_back(pick); break;
        case WireKind::SignedTenths: signedTenths_.push_back(pick); break;
        case WireKind::UnsignedTenths: unsignedTenths_.push_back(pick); break;
        case WireKind::UInt16: uint16_.push_back(pick); break;
        case WireKind::UChar: uchar_.push_back(pick); break;
        case WireKind::U24: u24_.push_back(pick); break;
        case WireKind::Int32: int32_.push_back(pick); break;
        case WireKind::Bit: bits_.push_back({j, slots[j].bitPosition}); break;
        case WireKind::Other: other_.push_back(j); break;
      }
    }
  }

  // Every entry's double into out; throws what the entry's type throws.
  void Decode(const std::uint8_t* image, double* out) const {
    using namespace WireMath;
    for (const Pick& p : temper_) out[p.out] = TemperFromRaw(Be16(image + p.offset));
    for (const Pick& p : signedTenths_) out[p.out] = SignedTenthsFromRaw(Be16(image + p.offset));
    for (const Pick& p : unsignedTenths_) out[p.out] = UnsignedTenthsFromRaw(Be16(image + p.offset));
    for (const Pick& p : uint16_) out[p.out] = Be16(image + p.offset);
    for (const Pick& p : uchar_) out[p.out] = image[p.offset];
    for (const Pick& p : u24_) out[p.out] = Be24(image + p.offset);
    for (const Pick& p : int32_) out[p.out] = Le32(image + p.offset);
    for (const Pick& p : bits_) out[p.out] = (image[p.offset / 8] >> (p.offset % 8)) & 1U;
    for (const std::size_t j : other_) out[j] = DecodeDouble(slots_[j], image);
  }

 private:
  struct Pick {
    std::size_t out;
    std::size_t offset;
  };
  std::vector<WireSlot> slots_;
  // Bits keep their bit position in offset.
  std::vector<Pick> temper_, signedTenths_, unsignedTenths_, uint16_, uchar_, u24_, int32_, bits_;
  std::vector<std::size_t> other_;
};

// Where to start reading a master log for a period. Every kStride lines the index keeps
// the line's offset and the largest time of the lines before it: a read of a period that
// starts after that time may begin there, as the full scan would have skipped every
// earlier line (a line is only taken, or ends the scan, from the period start on).
class LogIndex {
 public:
  static constexpr std::uint64_t kStride = 1024;

  struct Entry {
    std::uint64_t offset;
    long maxBefore;
  };

  // Forgets what no longer describes the file: another file, a shorter one, or one whose
  // first bytes or whose bytes before the first line not indexed have changed (a log
  // written anew in place).
  void Check(int fd, dev_t device, ino_t inode, std::uint64_t size) {
    if (device == device_ && inode == inode_ && size >= scanned_ && marks_ && Marks(fd) == marks_) return;
    // Member by member: GCC's sanitizer builds warn on moving a fresh optional<string> in.
    marks_.reset();
    entries_.clear();
    scanned_ = 0;
    lines_ = 0;
    max_ = LONG_MIN;
    device_ = device;
    inode_ = inode;
  }

  // Notes the marks Check compares, once a read has extended the index.
  void Seal(int fd) { marks_ = Marks(fd); }

  // The offset to start at for a period beginning at from.
  std::uint64_t StartFor(long from) const {
    const auto after = std::partition_point(entries_.begin(), entries_.end(),
                                            [from](const Entry& e) { return e.maxBefore < from; });
    return after == entries_.begin() ? 0 : std::prev(after)->offset;
  }

  // A complete line (ended by a line feed) at offset, the next one starting at next, with
  // its time when it has one. Lines already indexed, or not following them, are passed by.
  void Line(std::uint64_t offset, std::uint64_t next, bool timed, long t) {
    if (offset != scanned_) return;
    if (lines_ % kStride == 0) entries_.push_back({offset, max_});
    ++lines_;
    if (timed) max_ = std::max(max_, t);
    scanned_ = next;
  }

 private:
  static constexpr std::uint64_t kMark = 64;

  // The file's first bytes and the bytes before scanned_, up to kMark each.
  std::optional<std::string> Marks(int fd) const {
    const std::uint64_t n = std::min(kMark, scanned_);
    std::string marks(2 * n, '\0');
    if (n > 0 && (::pread(fd, marks.data(), n, 0) != static_cast<ssize_t>(n) ||
                  ::pread(fd, marks.data() + n, n, static_cast<off_t>(scanned_ - n)) != static_cast<ssize_t>(n)))
      return std::nullopt;
    return marks;
  }

  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::optional<std::string> marks_;
  std::vector<Entry> entries_;
  std::uint64_t scanned_ = 0;  // offset of the first line not indexed
  std::uint64_t lines_ = 0;    // lines indexed
  long max_ = LONG_MIN;        // largest time of the lines indexed
};

class LogReader {
 public:
  LogReader(const ParList& typeParams, const std::vector<HistorySeries>& series, long from, long to,
            bool allReadings, std::vector<std::wstring>& labels, HistorySink& sink)
      : from_(from), to_(to), sink_(sink) {
    const ParList readings = ReadingParams(typeParams);
    TypeList types;
    types.reserve(readings.size());
    for (std::size_t k = 0; k < readings.size(); ++k) {
      ranges_.push_back(readings[k]->Range());
      types.push_back(ranges_.back().get());
      const HistorySeries choice = k < series.size() ? series[k] : HistorySeries{};
      if (!allReadings && !choice.plotted_) continue;
      selected_.push_back(k);
      labels.push_back(choice.label_);
    }
    sink_.Begin(selected_.size());
    layout_ = ImageLayout(types);
    image_.assign(ImageSize(types), 0);
    decoded_.assign(selected_.size(), 0.0);
    std::vector<WireSlot> slots;
    for (std::size_t k : selected_) slots.push_back(layout_[k]);
    plan_ = DecodePlan(slots);
  }

  // What is known of the file, for sizing the series once instead of growing them.
  void SetFileShape(std::uint64_t size, std::optional<long> lastTime) {
    fileSize_ = size;
    lastTime_ = lastTime;
  }

  // False when the reading stops here. offset: the line's place in the file; noLinkBeyond:
  // the mark lies past the kept head.
  // index: set for a complete line, which the index may take in; next: where the next line
  // starts.
  bool Line(const char* begin, const char* end, std::uint64_t offset, bool noLinkBeyond, LogIndex* index,
            std::uint64_t next) {
    if (index != nullptr)
      completeEnd_ = next;
    else
      unended_ = true;
    const char* p = begin;
    long t = 0;
    const bool timed = ReadLong(p, end, t);
    if (index != nullptr) index->Line(offset, next, timed, t);
    // A line before the period costs only its time.
    if (!timed || t < from_ || t <= last_) return true;
    const std::string_view line(begin, static_cast<std::size_t>(end - begin));
    if (noLinkBeyond || line.find(kNoLink) != std::string_view::npos) return true;
    if (t > to_) {
      stoppedAt_ = offset;
      return false;
    }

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
      plan_.Decode(image_.data(), decoded_.data());
    } catch (const std::exception&) {
      return true;  // a value its type refuses: only this line is lost
    }
    if (!started_) {
      started_ = true;
      Expect(t, offset, static_cast<std::uint64_t>(end - begin) + 1);
    }
    // Only a taken readings line sets the time to beat: a settings line or a damaged line
    // of the same second must not hide the readings logged with it.
    last_ = t;
    sink_.Sample(sinceFrom, decoded_.data());
    return true;
  }

 private:
  // The usual image: all digits in one run, no blanks. False (nothing decided) otherwise.
  bool FastImage(const char* p, const char* end) {
    const std::size_t n = image_.size();
    if (static_cast<std::size_t>(end - p) < 2 * n) return false;
    unsigned blanks = 0;
    std::uint8_t* image = image_.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen characters to eight bytes at a time, by the pair table's rule: the look-ups
    // were the reader's largest cost on a long log.
    for (; i + 8 <= n; i += 8) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
      const __m128i fromTab = _mm_sub_epi8(c, _mm_set1_epi8('\t'));
      const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, _mm_set1_epi8('\r' - '\t')), fromTab);
      const __m128i space = _mm_cmpeq_epi8(c, _mm_set1_epi8(' '));
      if (_mm_movemask_epi8(_mm_or_si128(control, space)) != 0) return false;
      const __m128i fromZero = _mm_sub_epi8(c, _mm_set1_epi8('0'));
      const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
      // Digit(): c - '0' for a decimal digit, c - 55 for any other character, in 8 bits.
      const __m128i value = _mm_add_epi8(_mm_sub_epi8(c, _mm_set1_epi8(55)), _mm_and_si128(digit, _mm_set1_epi8(7)));
      // Each 16-bit lane holds a pair, its first character low: 16 * first + second, in 8 bits.
      const __m128i first = _mm_and_si128(value, _mm_set1_epi16(0x000F));
      const __m128i second = _mm_srli_epi16(value, 8);
      const __m128i bytes = _mm_and_si128(_mm_add_epi16(_mm_slli_epi16(first, 4), second), _mm_set1_epi16(0x00FF));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(image + i), _mm_packus_epi16(bytes, bytes));
    }
#endif
    for (; i < n; ++i) {
      unsigned char two[2];
      std::memcpy(two, p + 2 * i, 2);
      const std::uint16_t e = kPairs.pair[two[0] | (two[1] << 8)];
      blanks |= e;
      image[i] = static_cast<std::uint8_t>(e);
    }
    return (blanks & 0x100) == 0;
  }

  // Guesses the number of samples from the first one: the rest of the file in lines of this
  // length, in proportion to the part of the file's time span inside the period. A wrong
  // guess only costs growth or spare capacity, never more than the file's lines.
  void Expect(long first, std::uint64_t offset, std::uint64_t lineLength) {
    if (!lastTime_ || *lastTime_ <= first || offset >= fileSize_) return;
    const double lines = static_cast<double>(fileSize_ - offset) / static_cast<double>(lineLength);
    // Differences taken in whole seconds: near the largest times, doubles would make them
    // 0 / 0. first is positive (no earlier time is taken), so none overflows.
    const double share = static_cast<double>(std::min(to_, *lastTime_) - first) /
                         static_cast<double>(*lastTime_ - first);
    double guess = lines * std::clamp(share, 0.0, 1.0) * 1.02 + 16;
    guess = std::min(guess, static_cast<double>(to_ - first) + 1);
    sink_.Expect(static_cast<std::size_t>(guess));
  }

 public:
  // Goes on from an earlier read that stopped at (or read every complete line up to) start,
  // its last taken readings time being last.
  void Resume(std::uint64_t start, long last) {
    completeEnd_ = start;
    last_ = last;
    started_ = true;  // the samples are there already: no guess
  }
  long Last() const { return last_; }
  // Where a later read of a later period goes on: the line that ended this read, or the end
  // of the last complete line.
  std::uint64_t StopOffset() const { return stoppedAt_ ? *stoppedAt_ : completeEnd_; }
  // A last line without its line feed was passed: it may still be growing.
  bool Unended() const { return unended_ && !stoppedAt_; }

 private:
  long from_;
  long to_;
  long last_ = 0;
  std::uint64_t completeEnd_ = 0;
  std::optional<std::uint64_t> stoppedAt_;
  bool unended_ = false;
  std::uint64_t fileSize_ = 0;
  std::optional<long> lastTime_;
  HistorySink& sink_;
  bool started_ = false;
  std::vector<std::shared_ptr<const RTTRange>> ranges_;  // keeps the slots' types alive
  std::vector<std::size_t> selected_;
  std::vector<WireSlot> layout_;
  DecodePlan plan_;
  std::vector<std::uint8_t> image_;
  std::vector<double> decoded_;
};

// Series of a long log fill hundreds of megabytes: large pages spare one page fault per
// 4 KiB, which costs more than decoding the lines.
template <class T>
void AdviseHugePages(const std::vector<T>& v) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto first = reinterpret_cast<std::uintptr_t>(v.data());
  const std::uintptr_t begin = (first + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (first + v.capacity() * sizeof(T)) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Gathers the lines into a HistoryData.
class GatherSink : public HistorySink {
 public:
  explicit GatherSink(HistoryData& out) : out_(out) {}
  void Begin(std::size_t series) override { out_.values_.assign(series, {}); }
  void Expect(std::size_t samples) override {
    out_.times_.reserve(samples);
    AdviseHugePages(out_.times_);
    for (auto& v : out_.values_) {
      v.reserve(samples);
      AdviseHugePages(v);
    }
  }
  void Sample(long sinceFrom, const double* values) override {
    out_.times_.push_back(sinceFrom);
    for (auto& v : out_.values_) v.push_back(*values++);
  }

 private:
  HistoryData& out_;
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
// The file is read from start, a line start; complete lines go to the index.
std::string Feed(int fd, const std::filesystem::path& file, LogReader& reader, LogIndex& index,
                 std::uint64_t start) {
  // Left uninitialised: filling a megabyte with zeros would cost more than a short read.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
  char* const base = buffer.get();
  std::uint64_t consumed = start;  // file offset of base
  if (start > 0 && ::lseek(fd, static_cast<off_t>(start), SEEK_SET) < 0) return ReadFailure(file, errno);
  std::size_t begin = 0;
  std::size_t end = 0;
  bool atEnd = false;
  for (;;) {
    if (const void* nl = std::memchr(base + begin, '\n', end - begin)) {
      const char* lineEnd = static_cast<const char*>(nl);
      const std::size_t next = static_cast<std::size_t>(lineEnd - base) + 1;
      if (!reader.Line(base + begin, lineEnd, consumed + begin, false, &index, consumed + next)) return {};
      begin = next;
      continue;
    }
    if (atEnd) {
      if (begin < end) reader.Line(base + begin, base + end, consumed + begin, false, nullptr, 0);
      return {};
    }
    if (begin > 0) {
      consumed += begin;
      std::memmove(base, base + begin, end - begin);
      end -= begin;
      begin = 0;
    }
    if (end == kChunk) {
      // A line longer than the buffer: keep its head, look for the mark in the rest.
      const std::string head(base, end);
      const std::uint64_t headOffset = consumed;
      std::string carry = head.substr(head.size() - (kNoLink.size() - 1));
      bool noLink = false;
      bool ended = false;  // by a line feed
      for (;;) {
        consumed += end;
        const ssize_t got = ReadSome(fd, base, kChunk);
        if (got < 0) return ReadFailure(file, errno);
        end = static_cast<std::size_t>(got);
        const char* nl = static_cast<const char*>(std::memchr(base, '\n', end));
        const std::size_t part = nl != nullptr ? static_cast<std::size_t>(nl - base) : end;
        const std::string_view piece(base, part);
        const std::string seam = carry + std::string(piece.substr(0, kNoLink.size() - 1));
        noLink = noLink || seam.find(kNoLink) != std::string::npos ||
                 piece.find(kNoLink) != std::string_view::npos;
        if (nl != nullptr || got == 0) {
          ended = nl != nullptr;
          atEnd = got == 0;
          begin = nl != nullptr ? part + 1 : end;
          break;
        }
        const std::string joined = carry + std::string(piece);
        carry = joined.substr(joined.size() - std::min(joined.size(), kNoLink.size() - 1));
      }
      if (!reader.Line(head.data(), head.data() + head.size(), headOffset, noLink, ended ? &index : nullptr,
                       consumed + begin))
        return {};
      continue;
    }
    const ssize_t got = ReadSome(fd, base + end, kChunk - end);
    if (got < 0) return ReadFailure(file, errno);
    if (got == 0) atEnd = true;
    end += static_cast<std::size_t>(got);
  }
}

// The indexes of the logs read so far, by path.
struct Indexes {
  std::mutex mutex;
  std::map<std::string, LogIndex> byPath;
};
Indexes& TheIndexes() {
  static Indexes indexes;
  return indexes;
}

// Feeds a regular file from the last indexed line before from.
std::string FeedIndexed(int fd, const struct stat& info, const std::filesystem::path& masterLog, LogReader& reader,
                        long from) {
  // Reads of one log take turns, so its index is never extended twice at once.
  Indexes& all = TheIndexes();
  const std::lock_guard lock(all.mutex);
  LogIndex& index = all.byPath[std::filesystem::absolute(masterLog).lexically_normal().string()];
  index.Check(fd, info.st_dev, info.st_ino, static_cast<std::uint64_t>(info.st_size));
  std::string error = Feed(fd, masterLog, reader, index, index.StartFor(from));
  index.Seal(fd);
  return error;
}

// Keeps the samples of a follower's reads with their times since the epoch.
class FollowSink : public HistorySink {
 public:
  FollowSink(std::vector<long>& times, std::vector<std::vector<double>>& values, long from)
      : times_(times), values_(values), from_(from) {}
  void Begin(std::size_t series) override {
    if (values_.size() != series) values_.assign(series, {});
  }
  void Expect(std::size_t samples) override {
    times_.reserve(times_.size() + samples);
    for (auto& v : values_) v.reserve(v.size() + samples);
  }
  void Sample(long sinceFrom, const double* values) override {
    times_.push_back(from_ + sinceFrom);
    for (auto& v : values_) v.push_back(*values++);
  }

 private:
  std::vector<long>& times_;
  std::vector<std::vector<double>>& values_;
  long from_;
};

}  // namespace

struct HistoryFollower::State {
  std::mutex mutex;
  bool valid = false;
  bool incremental = false;
  // What the samples were read for.
  ParList params;
  std::vector<HistorySeries> series;
  bool all = false;
  std::string file;
  dev_t device = 0;
  ino_t inode = 0;
  long from = 0;
  long to = 0;
  // Where the next read goes on, the bytes around it, and the last taken time.
  std::uint64_t end = 0;
  std::string marks;
  long last = 0;
  std::vector<long> times;  // since the epoch
  std::vector<std::vector<double>> values;
  std::vector<std::wstring> labels;
};

namespace {

constexpr std::uint64_t kFollowMark = 64;

// The file's first bytes and the bytes before end, up to kFollowMark each; empty when they
// cannot be read.
std::string FollowMarks(int fd, std::uint64_t end) {
  const std::uint64_t n = std::min(kFollowMark, end);
  std::string marks(2 * n, '\0');
  if (n > 0 && (::pread(fd, marks.data(), n, 0) != static_cast<ssize_t>(n) ||
                ::pread(fd, marks.data() + n, n, static_cast<off_t>(end - n)) != static_cast<ssize_t>(n)))
    return {};
  return "+" + marks;
}

}  // namespace

HistoryFollower::HistoryFollower() : state_(std::make_unique<State>()) {}
HistoryFollower::~HistoryFollower() = default;

bool HistoryFollower::LastReadIncremental() const {
  const std::lock_guard lock(state_->mutex);
  return state_->incremental;
}

HistoryData HistoryFollower::Read(const ParList& typeParams, const std::vector<HistorySeries>& series,
                                  const std::filesystem::path& masterLog, long from, long to, bool allReadings) {
  State& s = *state_;
  const std::lock_guard lock(s.mutex);
  s.incremental = false;
  int fd;
  do fd = ::open(masterLog.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  struct stat info {};
  const bool regular = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
  char lastByte = 0;
  if (!regular || ::pread(fd, &lastByte, 1, info.st_size - 1) != 1 || lastByte != '\n') {
    // Nothing to go on from: the plain read says what there is, or why not.
    if (fd >= 0) ::close(fd);
    s.valid = false;
    return ReadHistory(typeParams, series, masterLog, from, to, allReadings);
  }
  const FdCloser closer{fd};
  const auto size = static_cast<std::uint64_t>(info.st_size);
  const std::string file = masterLog.string();
  const bool goOn = s.valid && s.file == file && s.params == typeParams && s.series == series &&
                    s.all == allReadings && s.device == info.st_dev && s.inode == info.st_ino && size >= s.end &&
                    from >= s.from && to >= s.to && FollowMarks(fd, s.end) == s.marks;
  if (goOn) {
    // The samples before the new period's start leave; the rest are what a read from
    // there takes, as earlier times never decide whether a later line is taken.
    const auto keep = std::lower_bound(s.times.begin(), s.times.end(), from);
    const auto drop = keep - s.times.begin();
    s.times.erase(s.times.begin(), keep);
    for (auto& v : s.values) v.erase(v.begin(), v.begin() + drop);
  } else {
    s.times.clear();
    s.values.clear();
  }
  std::vector<std::wstring> labels;
  FollowSink sink(s.times, s.values, from);
  LogReader reader(typeParams, series, from, to, allReadings, labels, sink);
  std::string error;
  if (goOn) {
    reader.Resume(s.end, s.last);
    LogIndex unused;
    error = Feed(fd, masterLog, reader, unused, s.end);
  } else {
    reader.SetFileShape(size, LastTime(fd, size));
    error = FeedIndexed(fd, info, masterLog, reader, from);
  }
  s.incremental = goOn;
  s.valid = error.empty() && !reader.Unended();
  s.params = typeParams;
  s.series = series;
  s.all = allReadings;
  s.file = file;
  s.device = info.st_dev;
  s.inode = info.st_ino;
  s.from = from;
  s.to = to;
  s.end = reader.StopOffset();
  s.marks = FollowMarks(fd, s.end);
  s.last = reader.Last();
  s.labels = labels;

  HistoryData out;
  out.labels_ = std::move(labels);
  out.error_ = std::move(error);
  out.times_.reserve(s.times.size());
  for (const long t : s.times) out.times_.push_back(t - from);
  out.values_ = s.values;
  if (!s.valid) {
    s.times.clear();
    s.values.clear();
  }
  return out;
}

void ForgetHistoryIndexes() {
  Indexes& all = TheIndexes();
  const std::lock_guard lock(all.mutex);
  all.byPath.clear();
}

std::string StreamHistory(const ParList& typeParams, const std::vector<HistorySeries>& series,
                          const std::filesystem::path& masterLog, long from, long to, bool allReadings,
                          std::vector<std::wstring>& labels, HistorySink& sink, HistoryScan scan) {
  LogReader reader(typeParams, series, from, to, allReadings, labels, sink);
  int fd;
  do fd = ::open(masterLog.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return "cannot open the master log " + masterLog.string() + ": " +
           std::error_code(errno, std::generic_category()).message();
  const FdCloser closer{fd};
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular && info.st_size > 0) {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    reader.SetFileShape(size, LastTime(fd, size));
  }
  if (!regular || scan == HistoryScan::FromStart) {
    LogIndex unused;
    return Feed(fd, masterLog, reader, unused, 0);
  }
  return FeedIndexed(fd, info, masterLog, reader, from);
}

namespace {

// Below this many bytes to read a log is read by one thread.
constexpr std::uint64_t kParallelBytes = std::uint64_t{16} << 20;

// Unmaps on every way out.
struct Mapping {
  void* at = MAP_FAILED;
  std::size_t size = 0;
  ~Mapping() {
    if (at != MAP_FAILED) ::munmap(at, size);
  }
};

// The lines of [begin, end) of a mapped log, each starting a line, to reader as Feed gives
// them: a line longer than Feed's buffer judged by its head, with the mark looked for in
// the rest. False when the reader stopped.
bool FeedMapped(const char* base, std::uint64_t begin, std::uint64_t end, LogReader& reader) {
  const char* p = base + begin;
  const char* const stop = base + end;
  while (p < stop) {
    const auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
    const char* lineEnd = nl != nullptr ? nl : stop;
    const auto offset = static_cast<std::uint64_t>(p - base);
    const char* headEnd = lineEnd;
    bool noLink = false;
    if (static_cast<std::size_t>(lineEnd - p) >= kChunk) {
      headEnd = p + kChunk;
      const std::string_view rest(headEnd - (kNoLink.size() - 1),
                                  static_cast<std::size_t>(lineEnd - headEnd) + kNoLink.size() - 1);
      noLink = rest.find(kNoLink) != std::string_view::npos;
    }
    const auto next = static_cast<std::uint64_t>(lineEnd - base) + 1;
    if (!reader.Line(p, headEnd, offset, noLink, nullptr, next)) return false;
    p = lineEnd + 1;
  }
  return true;
}

// fn(k) for every k below n, taken in turn by up to threads threads, this one included;
// the first exception thrown is thrown again here once all have ended.
template <class Fn>
void RunParts(std::size_t n, unsigned threads, const Fn& fn) {
  std::atomic<std::size_t> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  const auto take = [&] {
    for (std::size_t k = next++; k < n; k = next++) try {
        fn(k);
      } catch (...) {
        const std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
      }
  };
  std::vector<std::thread> workers;
  for (std::size_t w = 1; w < std::min<std::size_t>(n, std::max(threads, 2U)); ++w) workers.emplace_back(take);
  take();
  for (std::thread& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
}

// The line feeds of [p, end), sixteen bytes at a time: one memchr per line cost as much
// as the rest of this pass.
std::size_t LineFeeds(const char* p, const char* end) {
  std::size_t count = 0;
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  for (; end - p >= 16; p += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    count += static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, feed)))));
  }
#endif
  for (; p < end; ++p) count += *p == '\n' ? 1 : 0;
  return count;
}

// The lines of [p, end), the last one counted whether or not a line feed ends it.
std::size_t LineCount(const char* p, const char* end) {
  if (p == end) return 0;
  return LineFeeds(p, end) + (end[-1] == '\n' ? 0 : 1);
}

// Sizes a series for n samples, asking for large pages before they are touched.
template <class T>
void MakeRoom(std::vector<T>& v, std::size_t n) {
  v.reserve(n);
  AdviseHugePages(v);
  v.resize(n);
}

// fn(v) for the times and for every series of out, a thread each.
template <class Fn>
void ForEachColumn(HistoryData& out, unsigned threads, const Fn& fn) {
  const std::size_t columns = out.values_.size();
  RunParts(columns + 1, threads, [&](std::size_t j) {
    if (j == columns)
      fn(out.times_);
    else
      fn(out.values_[j]);
  });
}

// Writes a part's samples into its slot of series already sized for every part.
class PlacedSink : public HistorySink {
 public:
  PlacedSink(HistoryData& out, std::size_t at, std::size_t room) : out_(out), at_(at), room_(room) {}
  void Begin(std::size_t series) override {
    if (out_.values_.size() != series) out_.values_.assign(series, {});
    columns_.clear();
    if (room_ == 0) return;
    for (auto& v : out_.values_) columns_.push_back(v.data() + at_);
    times_ = out_.times_.data() + at_;
  }
  void Sample(long sinceFrom, const double* values) override {
    if (taken_ == room_) {
      overflowed_ = true;
      return;
    }
    times_[taken_] = sinceFrom;
    for (double* column : columns_) column[taken_] = *values++;
    ++taken_;
  }
  std::size_t Taken() const { return taken_; }
  bool Overflowed() const { return overflowed_; }

 private:
  HistoryData& out_;
  std::size_t at_;
  std::size_t room_;
  std::vector<double*> columns_;
  long* times_ = nullptr;
  std::size_t taken_ = 0;
  bool overflowed_ = false;
};

// ReadHistory over a long regular log split at line starts among the hardware threads.
// Each part is read as if nothing came before it; joined in order, a part's leading
// samples not later than the last sample kept before it are dropped, and that gives what
// one reader gives: the time to beat only ever rises, so a line either part's reader
// takes after that point is taken by both, and no part can stop on a line the one reader
// passes, as a stop needs a time past the period, beyond every kept time. False (out
// untouched) when the log is short, not regular or cannot be mapped.
bool ReadParallel(const ParList& typeParams, const std::vector<HistorySeries>& series,
                  const std::filesystem::path& masterLog, long from, long to, bool allReadings, HistoryScan scan,
                  std::uint64_t partBytes, HistoryData& out) {
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  if (threads < 2 && partBytes == 0) return false;
  int fd;
  do fd = ::open(masterLog.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const FdCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  std::uint64_t start = 0;
  if (scan == HistoryScan::Indexed) {
    Indexes& all = TheIndexes();
    const std::lock_guard lock(all.mutex);
    LogIndex& index = all.byPath[std::filesystem::absolute(masterLog).lexically_normal().string()];
    index.Check(fd, info.st_dev, info.st_ino, size);
    start = index.StartFor(from);
  }
  if (start >= size || (partBytes == 0 && size - start < kParallelBytes)) return false;
  Mapping map;
  map.size = static_cast<std::size_t>(size);
  map.at = ::mmap(nullptr, map.size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map.at == MAP_FAILED) return false;
  ::madvise(map.at, map.size, MADV_SEQUENTIAL);
  const char* base = static_cast<const char*>(map.at);
  if (partBytes == 0) {
    // Worth it when the period covers most of what one reader would scan: judged by the
    // time of the line in the middle. A short period is read by one reader, which skips
    // the lines before it at the cost of their times and extends the time index.
    const std::uint64_t middle = start + (size - start) / 2;
    const void* nl = std::memchr(base + middle, '\n', static_cast<std::size_t>(size - middle));
    const char* p = nl != nullptr ? static_cast<const char*>(nl) + 1 : base + size;
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(base + size - p)));
    long t = 0;
    if (!ReadLong(p, lineEnd != nullptr ? lineEnd : base + size, t) || t < from || t > to) return false;
  }

  // Part borders at line starts.
  const std::uint64_t length = size - start;
  const std::uint64_t parts = partBytes > 0 ? std::max<std::uint64_t>(1, length / partBytes) : threads;
  std::vector<std::uint64_t> borders{start};
  for (std::uint64_t k = 1; k < parts; ++k) {
    std::uint64_t at = std::max(borders.back(), start + length * k / parts);
    if (at > start) {
      const void* nl = std::memchr(base + at - 1, '\n', static_cast<std::size_t>(size - at + 1));
      at = nl != nullptr ? static_cast<std::uint64_t>(static_cast<const char*>(nl) - base) + 1 : size;
    }
    if (at > borders.back() && at < size) borders.push_back(at);
  }
  borders.push_back(size);
  const std::size_t n = borders.size() - 1;

  // Every part's samples go straight to their place in the series, a slot a part as long
  // as its lines: joining separate parts afterwards cost as much as reading them.
  std::vector<std::size_t> lines(n, 0);
  RunParts(n, threads, [&](std::size_t k) { lines[k] = LineCount(base + borders[k], base + borders[k + 1]); });
  std::vector<std::size_t> slot(n + 1, 0);
  for (std::size_t k = 0; k < n; ++k) slot[k + 1] = slot[k] + lines[k];
  const std::size_t total = slot[n];

  // The selected series, as a reader gives them; then room for every line, made by the
  // threads a series each so that the pages are touched in parallel.
  {
    PlacedSink none(out, 0, 0);
    LogReader labelsOnly(typeParams, series, from, to, allReadings, out.labels_, none);
  }
  ForEachColumn(out, threads, [total](auto& column) { MakeRoom(column, total); });

  std::vector<std::size_t> taken(n, 0);
  std::vector<char> stopped(n, 0);
  std::vector<char> overflowed(n, 0);
  RunParts(n, threads, [&](std::size_t k) {
    PlacedSink sink(out, slot[k], lines[k]);
    std::vector<std::wstring> unused;
    LogReader reader(typeParams, series, from, to, allReadings, unused, sink);
    stopped[k] = FeedMapped(base, borders[k], borders[k + 1], reader) ? 0 : 1;
    taken[k] = sink.Taken();
    overflowed[k] = sink.Overflowed() ? 1 : 0;
  });
  // Cannot happen (a line gives one sample at most); the one reader is the sure way.
  if (std::find(overflowed.begin(), overflowed.end(), 1) != overflowed.end()) {
    out = HistoryData{};
    return false;
  }

  // The join: a part's leading samples not later than the last kept before it are dropped,
  // and the rest close up behind the kept ones.
  struct Move {
    std::size_t from, to, count;
  };
  std::vector<Move> moves;
  std::size_t kept = taken[0];
  long last = kept == 0 ? 0 : from + out.times_[kept - 1];
  bool done = stopped[0] != 0;
  for (std::size_t k = 1; k < n && !done; ++k) {
    const long* times = out.times_.data() + slot[k];
    std::size_t skip = 0;
    while (skip < taken[k] && from + times[skip] <= last) ++skip;
    if (skip < taken[k]) {
      const std::size_t count = taken[k] - skip;
      if (slot[k] + skip != kept) moves.push_back({slot[k] + skip, kept, count});
      kept += count;
      last = from + times[taken[k] - 1];
    }
    done = stopped[k] != 0;
  }
  // A period that leaves out much of the log gives the spare room back.
  const bool shrink = kept < total - total / 4;
  ForEachColumn(out, threads, [&](auto& column) {
    for (const Move& m : moves)
      std::memmove(column.data() + m.to, column.data() + m.from, m.count * sizeof(column[0]));
    column.resize(kept);
    if (shrink) column.shrink_to_fit();
  });
  return true;
}

}  // namespace

HistoryData ReadHistory(const ParList& typeParams, const std::vector<HistorySeries>& series,
                        const std::filesystem::path& masterLog, long from, long to,
                        bool allReadings, HistoryScan scan) {
  HistoryData out;
  if (ReadParallel(typeParams, series, masterLog, from, to, allReadings, scan, 0, out)) return out;
  return ReadHistoryInParts(typeParams, series, masterLog, from, to, allReadings, scan, 0);
}

HistoryData ReadHistoryInParts(const ParList& typeParams, const std::vector<HistorySeries>& series,
                               const std::filesystem::path& masterLog, long from, long to, bool allReadings,
                               HistoryScan scan, std::uint64_t partBytes) {
  HistoryData out;
  if (partBytes > 0 && ReadParallel(typeParams, series, masterLog, from, to, allReadings, scan, partBytes, out))
    return out;
  GatherSink sink(out);
  out.error_ = StreamHistory(typeParams, series, masterLog, from, to, allReadings, out.labels_, sink, scan);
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
