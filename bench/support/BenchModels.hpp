// Shipped-model set-ups the benchmarks share.
#pragma once

#include <string>

#include "network/Node.hpp"

namespace Velmara {

// Loads the shipped resources once; false when they did not load. The activity and serial
// logs are silenced for good: a benchmark prints figures, not log lines.
bool LoadShippedResources();

// The shipped model with the most parameters; empty when the resources did not load.
const std::wstring& LargestModel();

// Gives the node its parameters' default values as the latest settings, as after a reception;
// returns them.
InstrPars KnowDefaultSettings(Node& node);

// The same for the readings.
InstrPars KnowDefaultReadings(Node& node);

}  // namespace Velmara
