// main() of a benchmark that needs the framework's application object: offscreen where
// there is no display.
#pragma once

#include <benchmark/benchmark.h>

#include "framework/FrameworkApp.hpp"

namespace Velmara {

inline int RunFrameworkBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  FrameworkApp app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace Velmara
