#pragma once
// The program window's ten buttons, its moves between instruments and its reactions to the
// document's change signal, as plain decisions the window carries out.

#include <string>
#include <vector>

#include "catalogue/StaticDictInd.hpp"
#include "network/DocSignal.hpp"
#include "network/MAP.hpp"

namespace Velmara {

enum class FormButton : int {
  Refresh = 9000,
  ReceiveReadings = 9001,
  ReceiveSettings = 9002,
  SendSettings = 9003,
  SaveSettings = 9004,
  LoadSettings = 9005,
  First = 9006,
  Previous = 9007,
  Next = 9008,
  Last = 9009,
};

struct FormButtonSpec {
  FormButton id_ = FormButton::Refresh;
  std::wstring text_;  // translated, except the four moves
  bool acts_ = true;   // Send and Save act only while known settings are on show
};

// All ten buttons, always shown, in their row order.
std::vector<FormButtonSpec> ProgramFormButtons(bool validSettings);

// The instrument a move opens, walking every instrument in ascending address order, active
// or not (`addresses` ascending, as VlxDoc::Addresses gives them): the first, the one
// before (the first when none is), the one after (this one when last), the last. 0 for an
// empty network or a button that is not a move.
int FormMoveTarget(const std::vector<int>& addresses, int current, FormButton move);

enum class FormReaction {
  None,            // the signal is not for this window
  ShowReadings,    // show the readings, repaint, then the message
  ShowSettings,    // show the settings (valid-settings flag set), repaint, then the message
  Message,         // only the message in the status line
  RenewAndRebuild, // renew the title and the menu texts, then rebuild
  Rebuild,         // lay the form out again in this window, keeping what was typed
  Close,           // the instrument was removed
};

struct FormSignalReaction {
  FormReaction reaction_ = FormReaction::None;
  const StaticDictInd* message_ = nullptr;  // the status line text; none gives ""
};

// Only signals for address 0 or the window's own instrument are handled.
FormSignalReaction ProgramSignalReaction(int signalAddress, int formAddress, DocSignal signal);

// The translated status line text of a reaction ("" without a message).
std::wstring FormReactionMessage(const FormSignalReaction& reaction);


// The address of the instrument dialog's chosen entry: an entry longer than 3 characters
// gives its first 3 characters read as a decimal number ("007 Cold room" gives 7), a shorter
// one the whole text. 0 (open nothing) for a cancelled choice or a text without an address.
int ProgramAddressFromPick(const std::wstring& entry);

// The signals that carry settings the instrument itself reported (a reception or a
// registration of settings, not a send): those renew the settings awareness.
bool IsSettingsReception(DocSignal signal);

}  // namespace Velmara
