#pragma once
// Parameter lists made from value type keys, master log lines and a fixed time zone, for
// the history tests.

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/TimeStamp.hpp"
#include "catalogue/InstrParPure.hpp"

namespace Velmara::Test {

// A parameter with only a value type and its read flag; nothing else is asked of it here.
class FakePar : public InstrParPure {
 public:
  FakePar(const std::wstring& typeKey, bool isRead)
      : range_(newRTTRange(typeKey, std::nullopt, std::nullopt, std::nullopt)), read_(isRead) {}
  std::shared_ptr<const RTTRange> Range() const override { return range_; }
  std::wstring ParID() const override { return L""; }
  std::wstring StatusText() const override { return L""; }
  std::wstring DialogText() const override { return L""; }
  std::wstring UserText() const override { return L""; }
  std::wstring DisplayCode() const override { return L""; }
  const GroupSubRec& SubGroup() const override { throw std::logic_error("not in these tests"); }
  std::int32_t Mult() const override { return 0; }
  boost::any MinValue() const override { return range_->MinValue(); }
  boost::any MaxValue() const override { return range_->MaxValue(); }
  boost::any DefaultValue() const override { return range_->DefaultValue(); }
  std::vector<std::wstring> RemTexts() const override { return {}; }
  bool IsDSt() const override { return false; }
  bool IsAl() const override { return false; }
  bool IsRead() const override { return read_; }
  bool IsSet() const override { return !read_; }
  bool IsSlave() const override { return false; }
  bool IsRO() const override { return false; }
  bool IsRTC() const override { return false; }
  bool IsMaNetAdd() const override { return false; }
  bool IsSlNetAdd() const override { return false; }
  bool IsBitMain() const override { return false; }
  bool IsBitSub() const override { return false; }
  bool IsPad() const override { return false; }

 private:
  std::shared_ptr<RTTRange> range_;
  bool read_;
};

// (type key, is read) in list order.
inline ParList FakeParams(const std::vector<std::pair<std::wstring, bool>>& entries) {
  ParList list;
  for (const auto& [key, read] : entries) list.push_back(std::make_shared<FakePar>(key, read));
  return list;
}

// Central European time while alive (one hour ahead of UTC in winter, two in summer), so
// that local date texts are known whatever the machine's zone.
// Sets the process's time zone (a POSIX TZ text, so that no zone files are needed) for its
// lifetime.
class ZoneClock {
 public:
  explicit ZoneClock(const char* zone) {
    if (const char* tz = std::getenv("TZ")) old_ = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneClock() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ZoneClock(const ZoneClock&) = delete;
  ZoneClock& operator=(const ZoneClock&) = delete;

 private:
  std::optional<std::string> old_;
};

inline constexpr const char* kRomeZone = "CET-1CEST,M3.5.0,M10.5.0/3";
inline constexpr const char* kNewYorkZone = "EST5EDT,M3.2.0,M11.1.0";

class RomeClock : public ZoneClock {
 public:
  RomeClock() : ZoneClock(kRomeZone) {}
};

// A master log line as the logger writes it: time stamp, separator, image digits.
inline std::string LogLine(std::time_t t, const std::string& hex, char separator = ':') {
  return TimeStampTextA(t) + " " + separator + " " + hex + "\n";
}

}  // namespace Velmara::Test
