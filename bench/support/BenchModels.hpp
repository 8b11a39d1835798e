// Shipped-model set-ups the benchmarks share.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "network/Node.hpp"

namespace Velmara {

// Loads the shipped resources once; false when they did not load. The activity and serial
// logs are silenced for good: a benchmark prints figures, not log lines.
bool LoadShippedResources();

// The shipped model with the most parameters; empty when the resources did not load.
const std::wstring& LargestModel();

// The same, or empty after marking the benchmark skipped with the reason.
const std::wstring& LargestModelOrSkip(benchmark::State& state);

// Gives the node its parameters' default values as the latest settings, as after a reception;
// returns them.
InstrPars KnowDefaultSettings(Node& node);

// The same for the readings.
InstrPars KnowDefaultReadings(Node& node);

}  // namespace Velmara
