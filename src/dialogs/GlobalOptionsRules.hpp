#pragma once
// The logic of dialog 143 "Global Options": the network's broadcast and blackout options.

#include <optional>
#include <vector>

#include "dialogs/DialogControls.hpp"
#include "network/InstrNetOpt.hpp"

namespace Velmara {

namespace GlobalId {
inline constexpr int kEnable[3] = {1201, 1204, 1207};
inline constexpr int kInterval[3] = {1202, 1205, 1208};
inline constexpr int kAddress[3] = {1203, 1206, 1209};
inline constexpr int kNetAlarm = 1210;
inline constexpr int kBlackout = 1211;
}  // namespace GlobalId

// The blackout time-out the dialog accepts, in seconds (inside the interval range a
// document load accepts).
inline constexpr long kBlackoutMax = 12345678;

// The dialog's labels and check box texts with their tokens.
const std::vector<DialogLabel>& GlobalOptionsTexts();

DialogValues ShowGlobalOptions(const NetOptions& options);

// Reads the controls back; the first refused field leaves the options as they were and
// the dialog stays open with the framework's message.
std::optional<DialogError> AcceptGlobalOptions(const DialogValues& values, NetOptions& options);

}  // namespace Velmara
