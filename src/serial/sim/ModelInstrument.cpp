#include "serial/sim/ModelInstrument.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "base/Utf8.hpp"
#include "catalogue/InstrTables.hpp"
#include "serial/Operations.hpp"
#include "values/ValueClasses.hpp"

namespace Velmara::Sim {

namespace {

template <class T>
bool IsA(const boost::any& v) {
  return v.type() == typeid(T);
}

// The behaviour of one controlled quantity; its parameters are found by value class and key.
struct Role {
  bool (*isClass)(const boost::any&);
  std::array<std::wstring_view, 2> readingNames;  // the reading's key ends with one of these
  std::wstring_view highAlarm, lowAlarm;          // alarm ids raised past the thresholds
  double rest;                                    // target of a model without a set point
  double startOffset;                             // start this far from the target, so the drift shows
  double timeConstant;                            // seconds to cover 63% of the way
  double noise;                                   // half width of the measurement noise
};

constexpr Role kRoles[] = {
    {IsA<Temper>, {L"ROOM_TEMP", L"AIR_TEMP"}, L"HI_TEMP", L"LO_TEMP", 4.0, 6.0, 600.0, 0.05},
    {IsA<Humidity>, {L"HMTY", L""}, L"HI_HMTY", L"LO_HMTY", 85.0, -10.0, 300.0, 0.3},
    {IsA<Ethylene>, {L"ETHYL", L""}, L"HI_ETHYL", L"", 0.0, -30.0, 900.0, 0.5},
    {IsA<Pressure>, {L"PRSR", L""}, L"HI_PRSR", L"LO_PRSR", 1.0, 1.0, 120.0, 0.05},
};

// Other readings of a quantity's class sit at a distance from it, by key.
struct Offset {
  std::wstring_view part;
  double offset;
};
constexpr Offset kOffsets[] = {{L"EVAP", -6.0}, {L"COND", 22.0}, {L"SUP", -2.0}, {L"RET", 1.0}, {L"PULP", 0.5}};

// Outside air follows no set point.
constexpr std::wstring_view kOutside = L"AMB_";
struct OutsideValue {
  bool (*isClass)(const boost::any&);
  double value;
};
constexpr OutsideValue kOutsideValues[] = {{IsA<Temper>, 18.0}, {IsA<Humidity>, 60.0}};

// Output bits by key ending: the role row they regulate, and when they are on.
struct Switch {
  std::wstring_view tail;
  std::size_t role;  // row of kRoles
  int direction;     // 1 while above the target, -1 while below, 0 always
  double margin;
};
constexpr Switch kSwitches[] = {{L"OUT_COMP", 0, 1, 0.2},  {L"OUT_COOL", 0, 1, 0.2},   {L"OUT_HEAT", 0, -1, 0.2},
                                {L"OUT_FAN", 0, 0, 0.0},   {L"OUT_HUMID", 1, -1, 0.5}, {L"OUT_DEHUM", 1, 1, 0.5},
                                {L"OUT_ETHYL", 2, -1, 1.0}};

// Returned when an alarm id is in no table at all: shown as the model's unknown alarm.
constexpr std::int32_t kUnlistedAlarm = 255;

bool EndsWith(std::wstring_view key, std::wstring_view tail) { return !tail.empty() && key.ends_with(tail); }

template <class T>
bool TrySet(boost::any& v, double d) {
  if (!IsA<T>(v)) return false;
  if constexpr (std::is_same_v<typename T::TextInput, double>)
    v = T(d);
  else
    v = T(std::llround(d));
  return true;
}

// Stores an engineering value into a value of whatever class it holds.
void SetDouble(boost::any& v, double d) {
  if (IsA<bool>(v)) {
    v = d != 0.0;
  } else if (IsA<int>(v)) {
    v = static_cast<int>(std::lround(d));
  } else {
    TrySet<Temper>(v, d) || TrySet<TemperDiff>(v, d) || TrySet<Humidity>(v, d) || TrySet<HumidityDiff>(v, d) ||
        TrySet<Pressure>(v, d) || TrySet<PressureDiff>(v, d) || TrySet<Ethylene>(v, d) ||
        TrySet<EthyleneDiff>(v, d) || TrySet<CharOne>(v, d) || TrySet<Delay3>(v, d) || TrySet<Dy3>(v, d) ||
        TrySet<UInt16Measure>(v, d);
  }
}

double RangeMin(const InstrParPure& p) { return p.Range()->ToDouble(p.Range()->MinValue()); }
double RangeMax(const InstrParPure& p) { return p.Range()->ToDouble(p.Range()->MaxValue()); }

// The first setting of the class whose key ends with tail.
std::optional<std::size_t> FindSetting(const ParList& settings, const InstrPars& values, const Role& role,
                                       std::wstring_view tail) {
  for (std::size_t i = 0; i < settings.size(); ++i)
    if (role.isClass(values[i]) && EndsWith(settings[i]->ParID(), tail)) return i;
  return std::nullopt;
}

// The code an alarm id has in the model's list; models that list nothing get a code of
// their own per alarm, shown with the model's text for unlisted codes.
std::int32_t AlarmCode(std::size_t model, std::wstring_view id) {
  if (id.empty()) return 0;
  const auto& list = InstrAlarmPositions(model);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (AlarmAt(list[i]).id_ == id) return static_cast<std::int32_t>(i);
  const auto pos = Alarms().Find(std::wstring(id));
  return pos ? static_cast<std::int32_t>(*pos) : kUnlistedAlarm;
}

}  // namespace

std::optional<ModelInstrument> ModelInstrument::Build(const std::wstring& code, int address, std::uint32_t seed,
                                                      std::string& error) {
  const auto model = Instrs().Find(code);
  if (!model) {
    error = "no instrument model '" + ToUtf8(code) + "' in the catalogue";
    return std::nullopt;
  }
  ModelInstrument m;
  const ParList params = InstrByCode(code)->Params();
  m.readingList_ = ReadingParams(params);
  m.settingList_ = SettingParams(params);
  if (ImageSize(m.readingList_) > SerComm::kMaxImageSize || ImageSize(m.settingList_) > SerComm::kMaxImageSize) {
    error = "the images of model '" + ToUtf8(code) + "' are too large for the line";
    return std::nullopt;
  }
  for (const auto& p : m.readingList_) m.readings_.push_back(p->Range()->DefaultValue());
  for (std::size_t i = 0; i < m.settingList_.size(); ++i) {
    m.settings_.push_back(m.settingList_[i]->Range()->DefaultValue());
    if (m.settingList_[i]->IsMaNetAdd()) SetDouble(m.settings_.back(), address);
  }

  std::vector<bool> taken(m.readingList_.size(), false);
  for (std::size_t r = 0; r < std::size(kRoles); ++r) {
    const Role& role = kRoles[r];
    for (std::size_t i = 0; i < m.readingList_.size(); ++i) {
      const std::wstring key = m.readingList_[i]->ParID();
      if (!role.isClass(m.readings_[i]) || key.starts_with(kOutside)) continue;
      if (!m.readingList_[i]->IsDSt() &&
          std::none_of(role.readingNames.begin(), role.readingNames.end(),
                       [&](std::wstring_view n) { return EndsWith(key, n); }))
        continue;
      Quantity q;
      q.role = r;
      q.reading = i;
      q.setPoint = FindSetting(m.settingList_, m.settings_, role, L"_SP");
      q.highLimit = FindSetting(m.settingList_, m.settings_, role, L"HI_AL");
      q.lowLimit = FindSetting(m.settingList_, m.settings_, role, L"LO_AL");
      q.highCode = AlarmCode(*model, role.highAlarm);
      q.lowCode = AlarmCode(*model, role.lowAlarm);
      taken[i] = true;
      m.quantities_.push_back(q);
      break;
    }
  }
  for (std::size_t i = 0; i < m.readingList_.size(); ++i) {
    if (taken[i]) continue;
    const std::wstring key = m.readingList_[i]->ParID();
    if (IsA<bool>(m.readings_[i])) {
      for (const auto& sw : kSwitches) {
        if (!EndsWith(key, sw.tail)) continue;
        std::optional<std::size_t> quantity;
        for (std::size_t q = 0; q < m.quantities_.size() && !quantity; ++q)
          if (m.quantities_[q].role == sw.role) quantity = q;
        if (quantity || sw.direction == 0) m.outputs_.push_back({i, quantity, sw.direction, sw.margin});
        break;
      }
      continue;
    }
    if (key.starts_with(kOutside)) {
      for (const auto& o : kOutsideValues)
        if (o.isClass(m.readings_[i])) m.followers_.push_back({i, std::nullopt, o.value});
      continue;
    }
    for (std::size_t q = 0; q < m.quantities_.size(); ++q) {
      if (!kRoles[m.quantities_[q].role].isClass(m.readings_[i])) continue;
      double offset = 0;
      for (const auto& o : kOffsets)
        if (key.find(o.part) != std::wstring::npos) {
          offset = o.offset;
          break;
        }
      m.followers_.push_back({i, q, offset});
      break;
    }
  }
  for (std::size_t i = 0; i < m.readingList_.size() && !m.alarm_; ++i)
    if (m.readingList_[i]->IsAl()) m.alarm_ = i;

  m.noise_.seed(seed ^ static_cast<std::uint32_t>(address));
  m.ReadTargets(m.settings_);
  for (auto& q : m.quantities_) {
    const auto& p = *m.readingList_[q.reading];
    q.value = std::clamp(q.target + kRoles[q.role].startOffset, RangeMin(p), RangeMax(p));
  }
  m.Compose();
  return m;
}

VUC ModelInstrument::Readings() const { return Velmara::ToVUC(readingList_, readings_); }

void ModelInstrument::ReadTargets(const InstrPars& settings) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const auto valueAt = [&](std::optional<std::size_t> pos, double otherwise) {
    return pos ? settingList_[*pos]->Range()->ToDouble(settings[*pos]) : otherwise;
  };
  for (auto& q : quantities_) {
    q.target = valueAt(q.setPoint, kRoles[q.role].rest);
    q.high = valueAt(q.highLimit, kNone);
    q.low = valueAt(q.lowLimit, -kNone);
  }
}

void ModelInstrument::Compose() {
  std::vector<double> shown(quantities_.size());
  for (std::size_t k = 0; k < quantities_.size(); ++k) {
    const Quantity& q = quantities_[k];
    const double noise = kRoles[q.role].noise;
    shown[k] = q.value + std::uniform_real_distribution<double>(-noise, noise)(noise_);
  }
  const auto store = [&](std::size_t i, double v) {
    const auto& p = *readingList_[i];
    SetDouble(readings_[i], std::clamp(v, RangeMin(p), RangeMax(p)));
  };
  for (std::size_t k = 0; k < quantities_.size(); ++k) store(quantities_[k].reading, shown[k]);
  for (const auto& f : followers_) store(f.reading, f.quantity ? shown[*f.quantity] + f.offset : f.offset);
  for (const auto& o : outputs_) {
    bool on = true;
    if (o.direction != 0) {
      const Quantity& q = quantities_[*o.quantity];
      on = o.direction > 0 ? q.value > q.target + o.margin : q.value < q.target - o.margin;
    }
    readings_[o.reading] = on;
  }

  if (!alarm_) return;
  // The noiseless value decides, so the code does not flicker at the threshold.
  std::int32_t code = 0;
  for (const auto& q : quantities_) {
    if (q.value > q.high && q.highCode != 0) code = q.highCode;
    else if (q.value < q.low && q.lowCode != 0) code = q.lowCode;
    if (code != 0) break;
  }
  SetDouble(readings_[*alarm_], code);
}

void ModelInstrument::Advance(VUC& readings, const VUC& settings, double seconds) {
  try {
    InstrPars decoded;
    FromVUC(settingList_, decoded, settings);
    settings_ = std::move(decoded);
    ReadTargets(settings_);
  } catch (const std::exception&) {
    // An image of another size: keep following the settings known so far.
  }
  if (!lastSeconds_) lastSeconds_ = seconds;
  const double dt = std::max(0.0, seconds - *lastSeconds_);
  lastSeconds_ = std::max(*lastSeconds_, seconds);
  for (auto& q : quantities_) q.value = q.target + (q.value - q.target) * std::exp(-dt / kRoles[q.role].timeConstant);
  Compose();
  VUC image = Readings();
  if (image.size() == readings.size()) readings.swap(image);
}

}  // namespace Velmara::Sim
