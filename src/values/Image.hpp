#pragma once
// An instrument's memory image: the bytes of all entries in list order, then their bits.

#include <cstddef>
#include <vector>

#include "values/RTType.hpp"

namespace Velmara {

// The value types of an ordered parameter list; only the types decide the layout.
using TypeList = std::vector<const RTTypePure*>;

// Byte area plus the bit area rounded up to whole bytes.
std::size_t ImageSize(const TypeList& types);

// Decodes the image into one value per type. On an image of the wrong size throws
// std::range_error("In VL::FromVUC(InstrPars& iP,const VUC& v)") and leaves values as they
// were; a type answering inconsistently throws std::logic_error with the same text.
void FromVUC(const TypeList& types, InstrPars& values, const VUC& image);

// Encodes one value per type into an image, unused high bits of the last byte cleared.
// Throws std::logic_error("In VL::ToVUC(const InstrPars& iP)") when the counts of values
// or bits do not match the types.
VUC ToVUC(const TypeList& types, const InstrPars& values);

}  // namespace Velmara
