/*
 * Converts the network options to the global options dialog's values and back. ShowGlobalOptions
 * writes three broadcast slots and the net alarm as check states and decimal texts.
 * AcceptGlobalOptions parses them back, checks every number, and writes the options only when all
 * of them pass.
 */
#include "dialogs/GlobalOptionsRules.hpp"

#include <climits>
#include <sstream>

#include "catalogue/DictTokens.hpp"
#include "dialogs/WholeNumber.hpp"
#include "network/TaskRange.hpp"

namespace Velmara {

using namespace GlobalId;

const std::vector<DialogLabel>& GlobalOptionsTexts() {
  // Built once, on the first call; pairs the four check box ids with their text tokens.
  static const std::vector<DialogLabel> texts = {
      {kEnable[0], &CTW_ID_GLOB_OPT_BROAD_ACTIVE},
      {kEnable[1], &CTW_ID_GLOB_OPT_BROAD_ACTIVE2},
      {kEnable[2], &CTW_ID_GLOB_OPT_BROAD_ACTIVE3},
      {kNetAlarm, &CTW_ID_GLOB_OPT_NET_ALARM_EN},
  };
  return texts;
}

DialogValues ShowGlobalOptions(const NetOptions& options) {
  DialogValues v;
  for (int k = 0; k < 3; ++k) {
    v.checks_[kEnable[k]] = options.periodicBroadcastEn_[k];
    v.texts_[kInterval[k]] = std::to_wstring(options.periodicBroadcastInt_[k]);
    v.texts_[kAddress[k]] = std::to_wstring(options.periodicBroadcastAddr_[k]);
  }
  v.checks_[kNetAlarm] = options.onNetAlarm_;
  v.texts_[kBlackout] = std::to_wstring(options.intNetAlarm_);
  return v;
}

std::optional<DialogError> AcceptGlobalOptions(const DialogValues& values, NetOptions& options) {
  NetOptions o = options;
  std::optional<DialogError> error;
  // The framework's two checks: an integer at all, then its range.
  auto integer = [&](int id, long long low, long long high, bool ranged) -> long long {
    const auto v = ReadWholeNumber<long long>(values.Text(id));
    if (error) return 0;
    if (!v)
      error = DialogError{id, IntegerMessage()};
    else if (*v < low || *v > high)
      error = DialogError{id, ranged ? IntegerRangeMessage(low, high) : IntegerMessage()};
    return v.value_or(0);
  };
  for (int k = 0; k < 3; ++k) {
    o.periodicBroadcastEn_[k] = values.Check(kEnable[k]);
    o.periodicBroadcastInt_[k] =
        static_cast<int>(integer(kInterval[k], kMinIntervalSeconds, kMaxIntervalSeconds, true));
    // Addresses accept any int; with ranged false, an out-of-range value reports the plain integer
    // message, with no bounds.
    o.periodicBroadcastAddr_[k] = static_cast<int>(integer(kAddress[k], INT_MIN, INT_MAX, false));
  }
  o.onNetAlarm_ = values.Check(kNetAlarm);
  o.intNetAlarm_ = static_cast<long>(integer(kBlackout, 0, kBlackoutMax, true));
  // o is discarded on error, so the options keep every earlier value, not just the refused
  // field's.
  if (error) return error;
  options = o;
  return std::nullopt;
}

}  // namespace Velmara
