/*
 * Turns a catalogue type key and optional bounds into a range object. The key is looked up in a
 * fixed table whose entry supplies the value class together with its default minimum, maximum and
 * default. Any bound the caller gives replaces the table's. Each decimal becomes a value of the
 * class through FromDecimal, which tests bool for non-zero and passes the integer counts through
 * WireMath::TruncToInteger first.
 */
#include <stdexcept>
#include <string_view>

#include "values/RTTRXML.hpp"
#include "values/RTType.hpp"
#include "values/WireMath.hpp"

namespace Velmara {

namespace {

// A catalogue decimal as a value of class T.
template <class T>
T FromDecimal(double d) {
  return T(d);  // tenth-based classes round; UInt16Measure truncates
}
template <>
bool FromDecimal<bool>(double d) {
  return d != 0;
}
template <>
CharOne FromDecimal<CharOne>(double d) {
  // The integer reaches CharOne, which keeps only the low 8 bits, so a catalogue value of 300
  // gives 44.
  return CharOne(WireMath::TruncToInteger(d));
}
template <>
Delay3 FromDecimal<Delay3>(double d) {
  return Delay3(WireMath::TruncToInteger(d));
}
template <>
Dy3 FromDecimal<Dy3>(double d) {
  return Dy3(WireMath::TruncToInteger(d));
}

template <class T>
std::shared_ptr<RTTRange> MakeRange(double lo, double hi, double dft,
                                    std::optional<double> minValue, std::optional<double> maxValue,
                                    std::optional<double> defaultValue) {
  // Each absent bound falls back on its own: for "Hmty", a minValue of 10 given alone yields
  // minimum 10, maximum 100 and default 0.
  return std::make_shared<RTTRXML<T>>(FromDecimal<T>(minValue.value_or(lo)),
                                      FromDecimal<T>(maxValue.value_or(hi)),
                                      FromDecimal<T>(defaultValue.value_or(dft)));
}

using Maker = std::shared_ptr<RTTRange> (*)(double, double, double, std::optional<double>,
                                            std::optional<double>, std::optional<double>);

struct KeyEntry {
  std::wstring_view key;
  Maker make;
  double min;
  double max;
  double dft;
};

// The differences span plus and minus their base type's range.
constexpr KeyEntry kKeys[] = {
    {L"Tper", &MakeRange<Temper>, -55.0, 145.0, -55.0},
    {L"TperD", &MakeRange<TemperDiff>, -200.0, 200.0, 0.0},
    {L"Hmty", &MakeRange<Humidity>, 0.0, 100.0, 0.0},
    {L"HmtyD", &MakeRange<HumidityDiff>, -100.0, 100.0, 0.0},
    {L"Prsr", &MakeRange<Pressure>, 0.0, 30.0, 0.0},
    {L"PrsrD", &MakeRange<PressureDiff>, -30.0, 30.0, 0.0},
    {L"Ethyl", &MakeRange<Ethylene>, 0.0, 100.0, 0.0},
    {L"EthylD", &MakeRange<EthyleneDiff>, -100.0, 100.0, 0.0},
    {L"Bit", &MakeRange<bool>, 0.0, 1.0, 0.0},
    {L"UChr", &MakeRange<CharOne>, 0.0, 255.0, 0.0},
    {L"Del3", &MakeRange<Delay3>, 0.0, 16777215.0, 0.0},
    {L"Dy3", &MakeRange<Dy3>, 0.0, 16777215.0, 0.0},
    {L"UInt16", &MakeRange<UInt16Measure>, 0.0, 65535.0, 0.0},
};

}  // namespace

std::shared_ptr<RTTRange> newRTTRange(const std::wstring& typeKey, std::optional<double> minValue,
                                      std::optional<double> maxValue,
                                      std::optional<double> defaultValue) {
  // Keys must match exactly and are found by a linear scan of the thirteen entries, so "TperD" is
  // its own entry and not a longer form of "Tper".
  for (const KeyEntry& e : kKeys) {
    if (e.key == typeKey) return e.make(e.min, e.max, e.dft, minValue, maxValue, defaultValue);
  }
  throw std::invalid_argument("Wrong type in VL::newRTTRange(parPos pos)");
}

}  // namespace Velmara
