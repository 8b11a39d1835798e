/*
 * Wraps the DialogControls interface with checks that turn a missing control into std::logic_error
 * before any call reaches the window. It also supplies the framework's fixed validation messages.
 */
#include "dialogs/DialogControls.hpp"

#include <stdexcept>

#include "catalogue/Dictionary.hpp"

namespace Velmara {

void EditSetText(DialogControls& dialog, int id, const std::wstring& text) {
  if (!dialog.HasControl(id))
    throw std::logic_error("In VL::EditSetText(CDialog* pDlg,int id,std::wstring text)");
  dialog.SetText(id, text);
}

bool ButtonGetCheck(const DialogControls& dialog, int id) {
  if (!dialog.HasControl(id)) throw std::logic_error("In VL::ButtonGetCheck(CWnd* pWnd,int id)");
  return dialog.Checked(id);
}

void EditSetVisible(DialogControls& dialog, int id, bool visible) {
  if (!dialog.HasControl(id))
    throw std::logic_error("In VL::EditSetVisible(CWnd* pWnd,int id,bool visible)");
  dialog.SetVisible(id, visible);
}

// These messages are fixed English texts, not taken from the dictionary.
std::wstring IntegerMessage() { return L"Please enter an integer."; }

std::wstring NumberMessage() { return L"Please enter a number."; }

std::wstring IntegerRangeMessage(long long low, long long high) {
  return L"Please enter an integer between " + std::to_wstring(low) + L" and " +
         std::to_wstring(high) + L".";
}

// Stops at the first missing control with EditSetText's logic_error, leaving earlier labels set.
// Each token_ is dereferenced, so none may be null.
void SetDialogTexts(DialogControls& dialog, const DialogLabel* texts, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) EditSetText(dialog, texts[k].id_, Translate(*texts[k].token_));
}

}  // namespace Velmara
