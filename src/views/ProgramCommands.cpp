/*
 * Turns the program window's buttons, moves and document signals into plain values: the ten button
 * specs with their enable flags, the address a move goes to, the reaction and message a signal
 * calls for, and the address in a picked list entry. No function here touches a widget; the window
 * acts on what they return.
 */
#include "views/ProgramCommands.hpp"

#include <algorithm>
#include <iterator>

#include <cwchar>

#include "catalogue/Dictionary.hpp"
#include "catalogue/DictTokens.hpp"
#include "views/ViewBasics.hpp"

namespace Velmara {

// The order matches FormButton from Refresh to Last, and PlaceProgramForm treats positions 6 and
// up as the narrow move buttons.
std::vector<FormButtonSpec> ProgramFormButtons(bool validSettings) {
  return {
      {FormButton::Refresh, Translate(CTW_Refresh), true},
      {FormButton::ReceiveReadings, Translate(CTW_Receive_Status), true},
      {FormButton::ReceiveSettings, Translate(CTW_Receive_Set), true},
      {FormButton::SendSettings, Translate(CTW_Send_Set), validSettings},
      {FormButton::SaveSettings, Translate(CTW_Save_Set), validSettings},
      {FormButton::LoadSettings, Translate(CTW_Load_Set), true},
      {FormButton::First, L"|<", true},
      {FormButton::Previous, L"<", true},
      {FormButton::Next, L">", true},
      {FormButton::Last, L">|", true},
  };
}

int FormMoveTarget(const std::vector<int>& addresses, int current, FormButton move) {
  // An empty address list gives 0 for every move.
  if (addresses.empty()) return 0;
  switch (move) {
    case FormButton::First:
      return addresses.front();
    case FormButton::Previous: {
      // lower_bound finds the first address not below `current`, and the one before it is the
      // previous. With {3, 5, 9}: current 5 gives 3, current 4 also gives 3, and current 3 stays
      // at 3.
      const auto at = std::lower_bound(addresses.begin(), addresses.end(), current);
      return at == addresses.begin() ? addresses.front() : *std::prev(at);
    }
    case FormButton::Next: {
      // upper_bound finds the first address above `current`. With {3, 5, 9}: current 5 gives 9,
      // and current 9 finds none and stays at 9.
      const auto at = std::upper_bound(addresses.begin(), addresses.end(), current);
      return at == addresses.end() ? current : *at;
    }
    case FormButton::Last:
      return addresses.back();
    default:
      return 0;
  }
}

FormSignalReaction ProgramSignalReaction(int signalAddress, int formAddress, DocSignal signal) {
  // Signals for address 0 reach every program window.
  if (signalAddress != 0 && signalAddress != formAddress) return {};
  switch (signal) {
    case DocSignal::RxOk:
      return {FormReaction::ShowReadings, &CTW_RX_OK};
    case DocSignal::RgOk:
      return {FormReaction::ShowReadings, &CTW_RG_OK};
    case DocSignal::RxKo:
      return {FormReaction::Message, &CTW_RX_KO};
    case DocSignal::RgKo:
      return {FormReaction::Message, &CTW_RG_KO};
    case DocSignal::RxSwitched:
      return {FormReaction::Message, &CTW_ID_EDIT_RX};
    case DocSignal::RyOk:
      return {FormReaction::ShowSettings, &CTW_RY_OK};
    case DocSignal::TyOk:
      return {FormReaction::ShowSettings, &CTW_TY_OK};
    case DocSignal::RhOk:
      return {FormReaction::ShowSettings, &CTW_RH_OK};
    case DocSignal::RyKo:
      return {FormReaction::Message, &CTW_RY_KO};
    case DocSignal::TyKo:
      return {FormReaction::Message, &CTW_TY_KO};
    case DocSignal::RhKo:
      return {FormReaction::Message, &CTW_RH_KO};
    case DocSignal::Language:
      return {FormReaction::RenewAndRebuild, &CTW_ID_EDIT_LANGUAGE};
    case DocSignal::Edited:
      return {FormReaction::Rebuild, &CTW_ID_EDIT_EDIT};
    case DocSignal::UserLogin:
      return {FormReaction::Rebuild, &CTW_ID_EDIT_LOGIN};
    case DocSignal::SupervisorLogin:
    // These lay the form out again without a status message.
    case DocSignal::FontProgram:
    case DocSignal::RowsPerColumn:
      return {FormReaction::Rebuild, nullptr};
    case DocSignal::Removed:
      return {FormReaction::Close, nullptr};
    default:
      return {};
  }
}

std::wstring FormReactionMessage(const FormSignalReaction& reaction) {
  // A reaction without a message gives an empty string; otherwise the translated text goes through
  // PlainMenuText.
  return reaction.message_ != nullptr ? PlainMenuText(Translate(*reaction.message_)) : std::wstring();
}

int ProgramAddressFromPick(const std::wstring& entry) {
  // "1" before the three digits keeps their leading zeros from reading as octal or nothing.
  const std::wstring text = entry.size() > 3 ? L"1" + entry.substr(0, 3) : entry;
  wchar_t* end = nullptr;
  // "007 Cold room" becomes "1007", which reads as 1007, and the code then subtracts 1000 to give
  // 7. An entry of up to three characters, such as "12", is read whole.
  const long n = std::wcstol(text.c_str(), &end, 10);
  // When no digit is read at the start, the result is 0.
  if (end == text.c_str()) return 0;
  const long address = entry.size() > 3 ? n - 1000 : n;
  // Only 1 to 0x7fffffff is an address. "abcd" reads as "1abc", giving 1 - 1000 = -999 and so 0.
  return address > 0 && address <= 0x7fffffff ? static_cast<int>(address) : 0;
}

bool IsSettingsReception(DocSignal signal) {
  // TyOk stays out because acknowledging a send does not mean the instrument reported its
  // settings.
  return signal == DocSignal::RyOk || signal == DocSignal::RhOk;
}

}  // namespace Velmara
