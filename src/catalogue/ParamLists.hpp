#pragma once
// Working with ordered parameter lists: the readings and settings of a model, and the
// byte images of their values.

#include <cstddef>

#include "catalogue/InstrParPure.hpp"
#include "values/RTType.hpp"

namespace Velmara {

// The entries with IsRead, in list order.
ParList ReadingParams(const ParList& params);
// The entries with IsSet, in list order.
ParList SettingParams(const ParList& params);

// The image operations of the values layer, applied to the parameters' value types.
std::size_t ImageSize(const ParList& params);
void FromVUC(const ParList& params, InstrPars& values, const VUC& image);
VUC ToVUC(const ParList& params, const InstrPars& values);

}  // namespace Velmara
