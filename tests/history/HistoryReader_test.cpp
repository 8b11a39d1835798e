#include "history/HistoryReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "HistoryFakes.hpp"
#include "TempDir.hpp"
#include "catalogue/ParamLists.hpp"
#include "history/MasterLog.hpp"
#include "values/IntText.hpp"

namespace VL = Velmara;
using VL::Test::LogLine;

namespace {

// Readings: a byte (U), a temperature and a bit; a setting sits between them in the list.
VL::ParList SmallModel() {
  return VL::Test::FakeParams(
      {{L"UChr", true}, {L"TperD", false}, {L"Tper", true}, {L"Bit", true}});
}

// The readings image with U = u, temperature raw 0, bit clear.
std::string Img(int u) { return VL::int2hex(u, 2) + "000000"; }

struct LogCase {
  const char* name;
  std::string log;
  long from;
  long to;
  std::vector<long> times;  // offsets from `from`
  std::vector<double> u;
};

std::vector<LogCase> LogCases() {
  const std::string stamp100 = VL::TimeStampTextA(100);
  const std::string huge(std::size_t{3} << 20, 'x');
  return {
      {"equal times keep the first line",
       LogLine(100, Img(1)) + LogLine(100, Img(2)) + LogLine(160, Img(3)),
       0,
       1000,
       {100, 160},
       {1, 3}},
      {"a settings line of the same second hides no reading",
       LogLine(100, Img(9), ';') + LogLine(100, Img(5)) + LogLine(200, Img(6)),
       0,
       1000,
       {100, 200},
       {5, 6}},
      {"after a reading, later lines of its second are skipped whatever lies between",
       LogLine(100, Img(1)) + LogLine(100, Img(9), ';') + LogLine(100, Img(2)) + LogLine(3700, Img(7), ';') +
           LogLine(3700, Img(3)),
       0,
       5000,
       {100, 3700},
       {1, 3}},
      {"times going back are skipped, never put in order",
       LogLine(100, Img(1)) + LogLine(300, Img(3)) + LogLine(200, Img(2)) + LogLine(300, Img(4)) +
           LogLine(400, Img(5)),
       0,
       1000,
       {100, 300, 400},
       {1, 3, 5}},
      {"lower-case digits count above 15 and are kept to 8 bits",
       LogLine(100, "ab000000") + LogLine(200, "AB000000"),
       0,
       1000,
       {100, 200},
       {203, 171}},
      {"a line one digit short is skipped and does not hide the next of its second",
       LogLine(100, Img(1)) + LogLine(200, "0700000") + LogLine(200, Img(8)) + LogLine(300, Img(3)),
       0,
       1000,
       {100, 200, 300},
       {1, 8, 3}},
      {"a line after the period stops the reading",
       LogLine(100, Img(1)) + LogLine(300, Img(2)) + LogLine(200, Img(3)),
       0,
       250,
       {100},
       {1}},
      {"time 0 and negative times are never accepted",
       LogLine(0, Img(1)) + "-5" + LogLine(0, Img(2)).substr(1) + LogLine(50, Img(3)),
       -10,
       100,
       {60},
       {3}},
      {"no-link lines are skipped wherever they lie, even after the period",
       stamp100 + " *** no link ***\n" + LogLine(100, Img(4)) + "400 *** no link ***\n" +
           LogLine(200, Img(5)),
       0,
       250,
       {100, 200},
       {4, 5}},
      {"times are offsets from the period start, both bounds included",
       LogLine(999, Img(1)) + LogLine(1000, Img(2)) + LogLine(1500, Img(3)) + LogLine(1501, Img(4)),
       1000,
       1500,
       {0, 500},
       {2, 3}},
      {"blanks before the time and between digits, extra text and CR are tolerated",
       "   " + stamp100 + " :  0 5 0 0 0000 tail\r\n" + LogLine(200, Img(6)).insert(26, "\t"),
       0,
       1000,
       {100, 200},
       {5, 6}},
      {"damaged lines are skipped one by one",
       "\n" + std::string("garbage\n") + "99999999999999999999999 x\n" + std::string("\0\0\0", 3) +
           "\n" + LogLine(100, Img(1)) + "110\n" + "115 : " + Img(9) + "\n" +
           LogLine(120, Img(2)).replace(22, 1, "!") + LogLine(130, Img(3)),
       0,
       1000,
       {100, 130},
       {1, 3}},
      {"the last line needs no line end",
       LogLine(100, Img(1)) + LogLine(200, Img(2)).substr(0, 32),
       0,
       1000,
       {100, 200},
       {1, 2}},
      {"a line longer than the read buffer is judged by its head",
       LogLine(100, Img(1) + huge) + LogLine(200, Img(2)),
       0,
       1000,
       {100, 200},
       {1, 2}},
      {"a no-link mark deep inside a long line is still seen",
       stamp100 + " : " + Img(1) + huge + "*** no link ***\n" + LogLine(100, Img(7)),
       0,
       1000,
       {100},
       {7}},
      {"a no-link mark across a read boundary is still seen",
       stamp100 + " : " + Img(1) +
           std::string((std::size_t{1} << 20) - 7 - stamp100.size() - 3 - 8, 'y') +
           "*** no link ***\n" + LogLine(100, Img(7)),
       0,
       1000,
       {100},
       {7}},
  };
}

// Each case's log, read as a master log over its period, gives its times and U values and
// no error.
void ExpectReadsAsTabled(const std::vector<LogCase>& cases) {
  const VL::Test::TempDir dir;
  const VL::ParList params = SmallModel();

  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.Write("case.txt", c.log);

    const VL::HistoryData h = VL::ReadHistory(params, {{L"U", true}}, file, c.from, c.to, false);

    EXPECT_EQ(h.error_, "");
    EXPECT_EQ(h.times_, c.times);
    ASSERT_EQ(h.values_.size(), 1u);
    EXPECT_EQ(h.values_[0], c.u);
  }
}

}  // namespace

TEST(HistoryReader, FollowsTheMasterLogRulesLineByLine) { ExpectReadsAsTabled(LogCases()); }

// The time field at the edges of a long: up to the largest time, signs, leading zeros and
// numbers too long to fit, which make the line a damaged one.
TEST(HistoryReader, ReadsLineTimesUpToTheLargestLong) {
  const auto line = [](const std::string& time, int u) { return time + " 00:00:00 01/01/70 : " + Img(u) + "\n"; };
  ExpectReadsAsTabled({
      {"eighteen and nineteen digits",
       line("999999999999999999", 1) + line("1000000000000000000", 2) + line("9223372036854775807", 3),
       999'999'999'999'999'990L, LONG_MAX,
       {9, 10, LONG_MAX - 999'999'999'999'999'990L},
       {1, 2, 3}},
      {"one past the largest long is a damaged line, not a stop",
       line("9223372036854775806", 1) + line("9223372036854775808", 2) + line("99999999999999999999", 3) +
           line("9223372036854775807", 4),
       LONG_MAX - 10, LONG_MAX,
       {9, 10},
       {1, 4}},
      {"leading zeros beyond eighteen digits, a plus sign and blanks",
       line("0000000000000000000000100", 1) + line("+200", 2) + line(" \t300", 3) + line("-9223372036854775808", 4) +
           line("-9223372036854775809", 5) + line("400", 6),
       0, 1000,
       {100, 200, 300, 400},
       {1, 2, 3, 6}},
  });
}

TEST(HistoryReader, SelectsPlottedSeriesOrAllReadingsWithTheirLabels) {
  const VL::Test::TempDir dir;
  const VL::ParList params = SmallModel();
  VL::AppendMasterLog(7, {0x2A, 0x00, 0x64, 0x01}, dir.Path(),
                               VL::MasterLogKind::Readings);
  const std::vector<VL::HistorySeries> series = {{L"U", false}, {L"T", true}};  // the bit has none
  VL::InstrPars values;
  VL::FromVUC(VL::ReadingParams(params), values, {0x2A, 0x00, 0x64, 0x01});
  const double temperature = params[2]->Range()->ToDouble(values[1]);

  const VL::HistoryData plotted =
      VL::ReadHistory(params, series, 7, 1, 1L << 40, dir.Path(), false);
  const VL::HistoryData all = VL::ReadHistory(params, series, 7, 1, 1L << 40, dir.Path(), true);

  EXPECT_EQ(plotted.labels_, (std::vector<std::wstring>{L"T"}));
  EXPECT_EQ(plotted.values_, (std::vector<std::vector<double>>{{temperature}}));
  EXPECT_EQ(all.labels_, (std::vector<std::wstring>{L"U", L"T", L""}));
  EXPECT_EQ(all.values_, (std::vector<std::vector<double>>{{42.0}, {temperature}, {1.0}}));
}

TEST(HistoryReader, MissingLogGivesLabelsWithEmptySeriesAndSaysWhy) {
  const VL::Test::TempDir dir;

  const VL::HistoryData h =
      VL::ReadHistory(SmallModel(), {{L"U", true}, {L"T", true}}, 12, 0, 1000, dir.Path(), false);

  EXPECT_TRUE(h.times_.empty());
  EXPECT_EQ(h.labels_, (std::vector<std::wstring>{L"U", L"T"}));
  EXPECT_EQ(h.values_, (std::vector<std::vector<double>>{{}, {}}));
  EXPECT_NE(h.error_.find("VL_Master_Log_0012.txt"), std::string::npos) << h.error_;
}

TEST(HistoryReader, ValuesEqualWhatTheValueTypesDecode) {
  // Every value type, bits spread over two bytes, random images.
  const VL::ParList params = VL::Test::FakeParams(
      {{L"Tper", true}, {L"Bit", true},   {L"TperD", true}, {L"Hmty", true},   {L"HmtyD", true},
       {L"Prsr", true}, {L"PrsrD", true}, {L"Bit", false},  {L"Ethyl", true},  {L"EthylD", true},
       {L"UChr", true}, {L"Del3", true},  {L"Dy3", true},   {L"UInt16", true}, {L"Bit", true},
       {L"Bit", true},  {L"Bit", true},   {L"Bit", true},   {L"Bit", true},    {L"Bit", true},
       {L"Bit", true},  {L"Bit", true}});
  const VL::ParList readings = VL::ReadingParams(params);
  const std::size_t size = VL::ImageSize(readings);
  std::mt19937 random(1234);
  std::vector<VL::VUC> images(300, VL::VUC(size));
  std::string log;
  for (std::size_t i = 0; i < images.size(); ++i) {
    std::string hex;
    for (auto& b : images[i]) hex += VL::int2hex(b = static_cast<std::uint8_t>(random()), 2);
    log += LogLine(static_cast<std::time_t>(1000 + i), hex);
  }
  const VL::Test::TempDir dir;

  const VL::HistoryData h =
      VL::ReadHistory(params, {}, dir.Write("log.txt", log), 1, 1L << 40, true);

  ASSERT_EQ(h.times_.size(), images.size());
  ASSERT_EQ(h.values_.size(), readings.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    VL::InstrPars values;
    VL::FromVUC(readings, values, images[i]);
    for (std::size_t k = 0; k < readings.size(); ++k)
      ASSERT_EQ(h.values_[k][i], readings[k]->Range()->ToDouble(values[k]))
          << "line " << i << " entry " << k;
  }
}

// An image without blanks takes the reader's fast path, the same image with a blank
// inside it the character-by-character one: both give the same values for any character,
// digits, letters of either case or none, punctuation and bytes above 127 alike.
TEST(HistoryReader, FastAndCharacterByCharacterImagesDecodeAlike) {
  const VL::ParList params = VL::Test::FakeParams(
      {{L"Tper", true}, {L"Bit", true},   {L"TperD", true}, {L"Hmty", true},   {L"HmtyD", true},
       {L"Prsr", true}, {L"PrsrD", true}, {L"Bit", false},  {L"Ethyl", true},  {L"EthylD", true},
       {L"UChr", true}, {L"Del3", true},  {L"Dy3", true},   {L"UInt16", true}, {L"Bit", true}});
  const std::size_t size = VL::ImageSize(VL::ReadingParams(params));
  ASSERT_GE(size, 17u);
  std::string alphabet = "0123456789ABCDEFabcdefGZgz!#%&+-./:;<=>?@[]^_{}~";
  for (int c = 0x80; c <= 0xFF; c += 7) alphabet += static_cast<char>(c);
  std::mt19937 random(99);
  std::string fast, slow;
  for (int i = 0; i < 500; ++i) {
    std::string hex(2 * size, '0');
    for (char& c : hex) c = alphabet[random() % alphabet.size()];
    const std::size_t blankAt = 1 + random() % (2 * size - 1);
    fast += LogLine(1000 + i, hex);
    slow += LogLine(1000 + i, hex.substr(0, blankAt) + (i % 2 ? " " : "\t") + hex.substr(blankAt));
  }
  const VL::Test::TempDir dir;

  const VL::HistoryData a = VL::ReadHistory(params, {}, dir.Write("fast.txt", fast), 1, 1L << 40, true);
  const VL::HistoryData b = VL::ReadHistory(params, {}, dir.Write("slow.txt", slow), 1, 1L << 40, true);

  EXPECT_GT(a.times_.size(), 400u);
  EXPECT_EQ(a.times_, b.times_);
  EXPECT_EQ(a.values_, b.values_);
}

TEST(HistoryReader, ArbitraryBytesGiveOrderedSamplesInsideThePeriod) {
  // Random lines of digits, blanks, separators and other bytes between valid lines.
  std::mt19937 random(99);
  const std::string alphabet = std::string("0123456789ABCDEFabcdef :;*-\r\t\n", 30) + '\0' + "\xff";
  std::string log;
  for (int i = 0; i < 4000; ++i) {
    if (i % 7 == 0) log += LogLine(100 + static_cast<std::time_t>(random() % 80000), Img(i % 256));
    const std::size_t length = random() % 60;
    for (std::size_t k = 0; k < length; ++k) log += alphabet[random() % alphabet.size()];
    log += '\n';
  }
  const VL::Test::TempDir dir;

  const VL::HistoryData h =
      VL::ReadHistory(SmallModel(), {}, dir.Write("log.txt", log), 50, 90000, true);

  EXPECT_EQ(h.error_, "");
  ASSERT_EQ(h.values_.size(), 3u);
  EXPECT_FALSE(h.times_.empty());
  for (const auto& series : h.values_) EXPECT_EQ(series.size(), h.times_.size());
  for (std::size_t i = 0; i < h.times_.size(); ++i) {
    EXPECT_GE(h.times_[i], 0);
    EXPECT_LE(h.times_[i], 90000 - 50);
    if (i > 0) {
      EXPECT_GT(h.times_[i], h.times_[i - 1]);
    }
  }
}

namespace {

// A log with every kind of trouble: times going back, equal times, settings and no-link
// lines, damaged and torn lines, CR LF ends, leading blanks.
std::string NastyLog(std::mt19937& random, long& t, int lines) {
  std::string log;
  for (int i = 0; i < lines; ++i) {
    const unsigned kind = random() % 40;
    t += kind == 0 ? -static_cast<long>(random() % 5000) : (kind == 1 ? 0 : static_cast<long>(random() % 300));
    std::string line = LogLine(t, Img(static_cast<int>(random() % 256)), kind == 2 ? ';' : ':');
    if (kind == 3) line = VL::TimeStampTextA(t) + " *** no link ***\n";
    if (kind == 4) line = line.substr(0, 12 + random() % (line.size() - 12));  // torn: joins the next line
    if (kind == 5) line[random() % line.size()] = '#';
    if (kind == 6) line.insert(line.size() - 1, "\r");
    if (kind == 7) line = "  " + line;
    log += line;
  }
  return log;
}

// The largest time before every 1024th line and one past it: the bounds where a read
// starts at an index entry or just before it.
std::vector<long> EntryBounds(const std::string& log) {
  std::vector<long> bounds;
  long max = LONG_MIN;
  std::size_t line = 0;
  for (std::size_t at = 0; at < log.size(); ++line) {
    const std::size_t nl = log.find('\n', at);
    if (nl == std::string::npos) break;
    if (line % 1024 == 0 && max != LONG_MIN) {
      bounds.push_back(max);
      bounds.push_back(max + 1);
    }
    char* end = nullptr;
    const long t = std::strtol(log.c_str() + at, &end, 10);
    if (end != log.c_str() + at) max = std::max(max, t);
    at = nl + 1;
  }
  return bounds;
}

void ExpectSameReads(const VL::ParList& params, const std::filesystem::path& file, const std::vector<long>& bounds) {
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
    for (std::size_t j = i; j < bounds.size(); j += 3) {
      const long from = bounds[i];
      const long to = bounds[j];
      const VL::HistoryData full = VL::ReadHistory(params, {}, file, from, to, true, VL::HistoryScan::FromStart);
      const VL::HistoryData indexed = VL::ReadHistory(params, {}, file, from, to, true);
      ASSERT_EQ(indexed.times_, full.times_) << from << ".." << to;
      ASSERT_EQ(indexed.values_, full.values_) << from << ".." << to;
      ASSERT_EQ(indexed.error_, full.error_);
    }
}

// A damaged master log for reads to compare: lines of NastyLog from the seed, written as
// kName. t_ is its last time; random_ goes on drawing for what a test adds, which Write()
// puts in the file.
struct NastyLogFile {
  static constexpr const char* kName = "VL_Master_Log_0001.txt";

  NastyLogFile(unsigned seed, int lines) : random_(seed), log_(NastyLog(random_, t_, lines)) { Write(); }
  void Write() const { dir_.Write(kName, log_); }

  const VL::Test::TempDir dir_;
  const VL::ParList params_ = SmallModel();
  const std::filesystem::path file_ = dir_.Path() / kName;
  std::mt19937 random_;
  long t_ = 1000;
  std::string log_;
};

}  // namespace

// Reads that start from the time index give what the scan from the first line gives, on a
// damaged log, as it grows (a torn last line included) and when it is written anew.
TEST(HistoryReader, IndexedReadsEqualReadsFromTheFirstLine) {
  NastyLogFile f(11, 6000);
  std::vector<long> bounds = {-1, 0, 1000};
  for (int i = 0; i < 8; ++i)
    bounds.push_back(1000 + static_cast<long>(f.random_() % static_cast<unsigned long>(f.t_)));
  for (const long b : EntryBounds(f.log_)) bounds.push_back(b);
  std::sort(bounds.begin(), bounds.end());
  bounds.push_back(f.t_ + 1);
  VL::ForgetHistoryIndexes();
  VL::ReadHistory(f.params_, {}, f.file_, 0, 1L << 40, true);  // indexes the whole log

  ExpectSameReads(f.params_, f.file_, bounds);

  // Growing, with a last line still being written.
  f.log_ += NastyLog(f.random_, f.t_, 3000) + VL::TimeStampTextA(f.t_ + 10) + " : 05";
  f.Write();
  bounds.push_back(f.t_);
  ExpectSameReads(f.params_, f.file_, bounds);
  f.log_ += "000000\n" + NastyLog(f.random_, f.t_, 2000);
  f.Write();
  bounds.push_back(f.t_ + 100);
  ExpectSameReads(f.params_, f.file_, bounds);

  // Written anew in place, shorter and then longer than what was indexed.
  long t2 = 500;
  f.dir_.Write(NastyLogFile::kName, NastyLog(f.random_, t2, 3000));
  ExpectSameReads(f.params_, f.file_, bounds);
  f.dir_.Write(NastyLogFile::kName, NastyLog(f.random_, t2, 12000));
  ExpectSameReads(f.params_, f.file_, bounds);
}

namespace {

// One step of a followed log: how the file changes, the period read next and whether that
// read may go on from the last one.
struct FollowStep {
  const char* name;
  std::function<void(std::string& log, long& t, std::mt19937& random)> change;
  bool replace;  // a new file under the name, not the old one written
  long fromShift;  // added to the last period's start
  bool toEnd;      // the period ends after the log's last time; otherwise inside the log
  bool incremental;
};

// What a read another way must give: the same samples, labels and error.
void ExpectSameHistory(const VL::HistoryData& got, const VL::HistoryData& want) {
  EXPECT_EQ(got.times_, want.times_);
  EXPECT_EQ(got.values_, want.values_);
  EXPECT_EQ(got.labels_, want.labels_);
  EXPECT_EQ(got.error_, want.error_);
}

}  // namespace

// A follower's reads equal whole reads from the first line, step after step, whether they
// go on from the last read (lines appended, the period moving on) or must start again.
TEST(HistoryReader, FollowedReadsEqualWholeReadsAsTheLogChanges) {
  NastyLogFile f(23, 4000);
  const auto append = [](int lines) {
    return [lines](std::string& text, long& last, std::mt19937& rng) { text += NastyLog(rng, last, lines); };
  };
  const std::vector<FollowStep> steps = {
      {"the first read, ending inside the text", [](std::string&, long&, std::mt19937&) {}, false, 0, false, false},
      {"the period moves on over lines there already", [](std::string&, long&, std::mt19937&) {}, false, 500, true,
       true},
      {"readings appended", append(1500), false, 300, true, true},
      {"a settings line and a reading of its second appended",
       [](std::string& text, long& last, std::mt19937&) {
         last += 60;
         text += LogLine(last, Img(9), ';') + LogLine(last, Img(4));
       },
       false, 0, true, true},
      {"a last line still being written", [](std::string& text, long& last,
                                              std::mt19937&) { text += VL::TimeStampTextA(last + 30) + " : 07"; },
       false, 0, true, false},
      {"the last line ended and more appended",
       [&append](std::string& text, long& last, std::mt19937& rng) {
         text += "000000\n";
         last += 30;
         append(800)(text, last, rng);
       },
       false, 100, true, false},
      {"nothing new", [](std::string&, long&, std::mt19937&) {}, false, 0, true, true},
      {"the period moved back", [](std::string&, long&, std::mt19937&) {}, false, -2000, true, false},
      {"truncated in place",
       [](std::string& text, long& last, std::mt19937&) {
         text.resize(text.rfind('\n', text.size() / 2) + 1);
         last = 1L << 30;  // the old last time, for the period's end
       },
       false, 0, true, false},
      {"appended after the truncation", append(700), false, 0, true, true},
      {"written anew, as long as before",
       [](std::string& text, long& last, std::mt19937& rng) {
         long t2 = 900;
         std::string fresh = NastyLog(rng, t2, 100000);
         fresh.resize(text.size());
         fresh.resize(fresh.rfind('\n') + 1);
         text = fresh;
         last = std::max(last, t2);
       },
       false, 0, true, false},
      {"replaced by another file", append(500), true, 0, true, false},
  };

  VL::HistoryFollower follower;
  long from = 1500;
  for (const FollowStep& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(f.log_, f.t_, f.random_);
    if (step.replace) {
      f.dir_.Write("next.txt", f.log_);
      std::filesystem::rename(f.dir_.Path() / "next.txt", f.file_);
    } else {
      f.Write();
    }
    from += step.fromShift;
    const long to = step.toEnd ? f.t_ + 1 : from + 20000;

    const VL::HistoryData followed = follower.Read(f.params_, {}, f.file_, from, to, true);

    const VL::HistoryData whole = VL::ReadHistory(f.params_, {}, f.file_, from, to, true, VL::HistoryScan::FromStart);
    EXPECT_EQ(follower.LastReadIncremental(), step.incremental);
    EXPECT_FALSE(whole.times_.empty());
    ExpectSameHistory(followed, whole);
  }
}

// A log read in parts at once equals the one reader's read, however small the parts: the
// rules of damaged lines, lines of one second and times going back hold across the part
// borders, and a line longer than the reader's buffer is judged alike.
TEST(HistoryReader, ReadsInPartsEqualOneReader) {
  NastyLogFile f(5, 3000);
  const std::string huge(std::size_t{3} << 19, 'x');
  f.t_ += 10;
  f.log_ += LogLine(f.t_, Img(1) + huge) + VL::TimeStampTextA(f.t_ + 1) + " : " + huge + " *** no link ***\n" +
            LogLine(f.t_ + 1, Img(2)) + LogLine(f.t_ + 2, Img(3)) + LogLine(f.t_ + 2, Img(4));
  f.t_ += 2;
  f.log_ += NastyLog(f.random_, f.t_, 3000);
  f.Write();
  const std::vector<std::pair<long, long>> periods = {
      {0, 1L << 40}, {1000, f.t_ / 2}, {f.t_ / 3, f.t_ / 3 + 5000}, {f.t_ - 20000, f.t_}, {f.t_ + 1, f.t_ + 100}};

  for (const std::uint64_t part : {std::uint64_t{1}, std::uint64_t{97}, std::uint64_t{4096}, std::uint64_t{1} << 20})
    for (const auto& [from, to] : periods) {
      SCOPED_TRACE(std::to_string(part) + " bytes a part, " + std::to_string(from) + ".." + std::to_string(to));
      const VL::HistoryData one =
          VL::ReadHistoryInParts(f.params_, {}, f.file_, from, to, true, VL::HistoryScan::FromStart, 0);
      const VL::HistoryData parts =
          VL::ReadHistoryInParts(f.params_, {}, f.file_, from, to, true, VL::HistoryScan::FromStart, part);
      ExpectSameHistory(parts, one);
    }
}
