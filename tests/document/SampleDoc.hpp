#pragma once
// Documents for the archive tests: one with every stored field away from its default,
// and the comparison of what a stored form keeps.

#include "document/VlxDocF.hpp"

namespace Velmara::Test {

// Nodes 3 (K632B1), 7 (K631B5, copies from 12) and 12 (K631B5), names and labels outside
// ASCII, both passwords set.
void FillSample(VlxDocF& doc);

// The sample and as many more K631B5 nodes as the addresses allow, names varied by seed:
// a document large enough that saving it takes a while.
void FillLarge(VlxDocF& doc, int seed);

// Everything the XML archive stores is equal.
void ExpectSameStored(const VlxDocF& a, const VlxDocF& b);

}  // namespace Velmara::Test
