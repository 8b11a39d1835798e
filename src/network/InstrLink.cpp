/*
 * Translates a link state into its display text, and moves a node's link state after each exchange
 * using a deadline the caller keeps per node.
 */
#include "network/InstrLink.hpp"

#include <stdexcept>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"

namespace Velmara {

std::wstring LinkText(InstrLink k) {
  switch (k) {
    case LS_to_check: return Translate(CTW_LS_to_check);
    case LS_not_yet: return Translate(CTW_LS_not_yet);
    case LS_no_link: return Translate(CTW_LS_no_link);
    case LS_yes_link: return Translate(CTW_LS_yes_link);
    case LS_int_link: return Translate(CTW_LS_int_link);
    case LS_lost_link: return Translate(CTW_LS_lost_link);
  }
  throw std::invalid_argument("Invalid argument in LinkText(Node::InstrLink k)");
}

// Example with timeout 30: a failure in LS_to_check at now 100 sets deadline 130 and stays
// LS_not_yet, and a failure at 130 gives LS_no_link. Any success gives LS_yes_link and leaves the
// deadline untouched.
InstrLink NextLinkState(InstrLink state, bool succeeded, long now, long timeout, long& deadline) {
  if (succeeded) return LS_yes_link;
  switch (state) {
    case LS_to_check:
      deadline = now + timeout;
      [[fallthrough]];
    case LS_not_yet:
      return now >= deadline ? LS_no_link : LS_not_yet;
    case LS_yes_link:
      deadline = now + timeout;
      [[fallthrough]];
    case LS_int_link:
      return now >= deadline ? LS_lost_link : LS_int_link;
    case LS_no_link:
    case LS_lost_link:
      return state;
  }
  return state;
}

}  // namespace Velmara
