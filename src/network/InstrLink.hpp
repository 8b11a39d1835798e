#pragma once
// The link state of one instrument and the rule that moves it after each exchange.

#include <string>

namespace Velmara {

enum InstrLink : int {
  LS_to_check = 0,  // nothing tried yet
  LS_not_yet = 1,   // never answered, still within the timeout
  LS_no_link = 2,   // never answered, timeout expired
  LS_yes_link = 3,  // the last exchange succeeded
  LS_int_link = 4,  // answered before, failing now, within the timeout
  LS_lost_link = 5  // answered before, failing beyond the timeout
};

// The translated text of a state; std::invalid_argument for any other value.
std::wstring LinkText(InstrLink k);

// The state after one exchange. `deadline` is the node's link deadline: it is set when a
// failure first leaves "to check" or "yes link". Times are seconds since 1970.
InstrLink NextLinkState(InstrLink state, bool succeeded, long now, long timeout, long& deadline);

}  // namespace Velmara
