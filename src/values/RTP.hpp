/*
 * Adapts one concrete value class to the type-erased RTTypePure interface. Each call unpacks the
 * boost::any as T and hands the work on: sizes, text and conversion go to ValueTraits<T>, and
 * bytes go to Struct2UVector and UVector2Struct. The result is then packed back into the any. The
 * extern declarations stop including files from instantiating the listed classes themselves.
 */
#pragma once
// The value type of one value class (or bool, or int), without a range.

#include <boost/any.hpp>

#include "values/RTType.hpp"
#include "values/ValueBytes.hpp"
#include "values/ValueTraits.hpp"

namespace Velmara {

template <class T>
class RTP final : public RTTypePure {
 public:
  boost::any NewValue() const override { return T{}; }
  std::size_t WireBytes() const override { return ValueTraits<T>::kWireBytes; }
  std::size_t WireBits() const override { return ValueTraits<T>::kWireBits; }
  VUC ToBytes(const boost::any& value) const override {
    // any_cast to a reference throws boost::bad_any_cast when the any holds any other type, for
    // example an int where a Temper is expected.
    return Struct2UVector(boost::any_cast<const T&>(value));
  }
  void FromBytes(const VUC& bytes, boost::any& value) const override {
    T v{};
    UVector2Struct(bytes, v);
    // Assigned only after UVector2Struct returns, so a size error leaves value as it was.
    value = v;
  }
  void WriteText(std::wostream& out, const boost::any& value) const override {
    ValueTraits<T>::Write(out, boost::any_cast<const T&>(value));
  }
  void ReadText(std::wistream& in, boost::any& value) const override {
    T v{};
    if (ValueTraits<T>::Read(in, v)) value = v;
  }
  double ToDouble(const boost::any& value) const override {
    return ValueTraits<T>::ToDouble(boost::any_cast<const T&>(value));
  }
};

// Instantiated once, in the values library.
extern template class RTP<Temper>;
extern template class RTP<TemperDiff>;
extern template class RTP<Humidity>;
extern template class RTP<HumidityDiff>;
extern template class RTP<Pressure>;
extern template class RTP<PressureDiff>;
extern template class RTP<Ethylene>;
extern template class RTP<EthyleneDiff>;
extern template class RTP<CharOne>;
extern template class RTP<Delay3>;
extern template class RTP<Dy3>;
extern template class RTP<UInt16Measure>;
extern template class RTP<bool>;
extern template class RTP<int>;

}  // namespace Velmara
