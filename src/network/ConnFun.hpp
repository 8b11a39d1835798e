#pragma once
// What every communication result carries: emit the document's change signal, post a job
// to the GUI thread.

#include <functional>

#include "network/DocSignal.hpp"

namespace Velmara {

struct ConnFun {
  std::function<void(int address, DocSignal signal)> emit_;
  std::function<void(std::function<void()> job)> post_;
};

}  // namespace Velmara
