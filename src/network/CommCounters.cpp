/*
 * One process-wide set of counters, created on first use.
 */
#include "network/CommCounters.hpp"

namespace Velmara {

CommCounters& TheCommCounters() {
  static CommCounters counters;
  return counters;
}

}  // namespace Velmara
