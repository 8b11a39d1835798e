#pragma once
// Value types of instrument parameters: byte size, scaling, text forms and ranges.

#include <boost/any.hpp>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velmara {

// One memory image (or one value's bytes), most significant byte first.
using VUC = std::vector<std::uint8_t>;
// One value per parameter of an ordered parameter list.
using InstrPars = std::vector<boost::any>;

// Knows how to handle the values of one type held in a boost::any.
class RTTypePure {
 public:
  virtual ~RTTypePure() = default;
  // A value whose bytes are all zero.
  virtual boost::any NewValue() const = 0;
  // Whole bytes in an instrument image.
  virtual std::size_t WireBytes() const = 0;
  // Bits in the image's bit area: 1 for bool, 0 otherwise.
  virtual std::size_t WireBits() const = 0;
  virtual VUC ToBytes(const boost::any& value) const = 0;
  // Throws std::range_error("In UVector2Struct") when the size is not the value's own.
  virtual void FromBytes(const VUC& bytes, boost::any& value) const = 0;
  virtual void WriteText(std::wostream& out, const boost::any& value) const = 0;
  // Leaves the value unchanged on a failed read; the stream state tells the caller.
  virtual void ReadText(std::wistream& in, boost::any& value) const = 0;
  // The engineering value.
  virtual double ToDouble(const boost::any& value) const = 0;
};

// A value type with the minimum, maximum and default of one catalogue parameter.
class RTTRange : public RTTypePure {
 public:
  virtual boost::any MinValue() const = 0;
  virtual boost::any MaxValue() const = 0;
  virtual boost::any DefaultValue() const = 0;
};

// Builds the range of a catalogue parameter from its type key ("Tper", "Bit", ...) and
// the optional bounds and default; an absent one takes the type's default range value.
// An unknown key throws std::invalid_argument("Wrong type in VL::newRTTRange(parPos pos)").
std::shared_ptr<RTTRange> newRTTRange(const std::wstring& typeKey, std::optional<double> minValue,
                                      std::optional<double> maxValue,
                                      std::optional<double> defaultValue);

}  // namespace Velmara
