/*
 * Hands out the single process-wide byte counters, created on first use.
 */
#include "serial/LineCounters.hpp"

namespace Velmara::SerComm {

LineCounters& TheLineCounters() {
  static LineCounters counters;
  return counters;
}

}  // namespace Velmara::SerComm
