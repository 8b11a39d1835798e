/*
 * Pairs a catalogue parameter's minimum, maximum and default, all of class T, with an RTP<T> that
 * does the byte, text and conversion work. Every RTTypePure method forwards to that member, so a
 * range and a bare RTP<T> lay out and read values identically. The bounds are stored as given, and
 * nothing here clamps a value to them.
 */
#pragma once
// The value type of a catalogue parameter: its minimum, maximum and default, of class T.

#include <boost/any.hpp>

#include "values/RTP.hpp"

namespace Velmara {

template <class T>
class RTTRXML final : public RTTRange {
 public:
  RTTRXML(const T& minValue, const T& maxValue, const T& defaultValue)
      : min_(minValue), max_(maxValue), default_(defaultValue) {}

  const T& Min() const { return min_; }
  const T& Max() const { return max_; }
  const T& Default() const { return default_; }
  const RTP<T>& Pure() const { return rtp_; }

  // The typed accessors above return references; these wrap copies of the bounds in boost::any for
  // callers that see only an RTTRange.
  boost::any MinValue() const override { return min_; }
  boost::any MaxValue() const override { return max_; }
  boost::any DefaultValue() const override { return default_; }

  boost::any NewValue() const override { return rtp_.NewValue(); }
  std::size_t WireBytes() const override { return rtp_.WireBytes(); }
  std::size_t WireBits() const override { return rtp_.WireBits(); }
  VUC ToBytes(const boost::any& value) const override { return rtp_.ToBytes(value); }
  void FromBytes(const VUC& bytes, boost::any& value) const override {
    rtp_.FromBytes(bytes, value);
  }
  void WriteText(std::wostream& out, const boost::any& value) const override {
    rtp_.WriteText(out, value);
  }
  void ReadText(std::wistream& in, boost::any& value) const override { rtp_.ReadText(in, value); }
  double ToDouble(const boost::any& value) const override { return rtp_.ToDouble(value); }

 private:
  T min_;
  T max_;
  T default_;
  // RTP<T> has no data members and is held by value, so each range carries its own without a
  // separate allocation.
  RTP<T> rtp_;
};

extern template class RTTRXML<Temper>;
extern template class RTTRXML<TemperDiff>;
extern template class RTTRXML<Humidity>;
extern template class RTTRXML<HumidityDiff>;
extern template class RTTRXML<Pressure>;
extern template class RTTRXML<PressureDiff>;
extern template class RTTRXML<Ethylene>;
extern template class RTTRXML<EthyleneDiff>;
extern template class RTTRXML<CharOne>;
extern template class RTTRXML<Delay3>;
extern template class RTTRXML<Dy3>;
extern template class RTTRXML<UInt16Measure>;
extern template class RTTRXML<bool>;
extern template class RTTRXML<int>;

}  // namespace Velmara
