/*
 * Filters a model's parameter list into readings or settings and runs the values layer's image
 * operations on such lists. The operations use the value types, taken as raw range pointers from
 * the definitions.
 */
#include "catalogue/ParamLists.hpp"

#include "values/Image.hpp"

namespace Velmara {
namespace {

// Copies the shared pointers that pass the test, so the kept entries are the same definition
// objects, in the same order.
template <class Keep>
ParList Filter(const ParList& params, Keep keep) {
  ParList kept;
  for (const auto& par : params)
    if (keep(*par)) kept.push_back(par);
  return kept;
}

// The ranges stay alive through the definitions the caller holds in `params`.
TypeList TypesOf(const ParList& params) {
  // One type per parameter in list order, so the image layout follows the list order.
  TypeList types;
  types.reserve(params.size());
  for (const auto& par : params) types.push_back(par->Range().get());
  return types;
}

}  // namespace

ParList ReadingParams(const ParList& params) {
  return Filter(params, [](const InstrParPure& p) { return p.IsRead(); });
}

ParList SettingParams(const ParList& params) {
  return Filter(params, [](const InstrParPure& p) { return p.IsSet(); });
}

std::size_t ImageSize(const ParList& params) { return ImageSize(TypesOf(params)); }

void FromVUC(const ParList& params, InstrPars& values, const VUC& image) {
  FromVUC(TypesOf(params), values, image);
}

VUC ToVUC(const ParList& params, const InstrPars& values) { return ToVUC(TypesOf(params), values); }

}  // namespace Velmara
