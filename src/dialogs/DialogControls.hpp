#pragma once
// The few control operations the dialogs' logic needs, behind an interface the windows
// implement, and the shared dialog functions with their error texts.

#include <map>
#include <string>

#include "catalogue/StaticDictInd.hpp"

namespace Velmara {

// A dialog as its logic sees it: controls by resource number.
class DialogControls {
 public:
  virtual ~DialogControls() = default;
  virtual bool HasControl(int id) const = 0;
  virtual void SetText(int id, const std::wstring& text) = 0;
  virtual bool Checked(int id) const = 0;
  virtual void SetVisible(int id, bool visible) = 0;
};

// Each throws std::logic_error with its own text when the control does not exist.
void EditSetText(DialogControls& dialog, int id, const std::wstring& text);
bool ButtonGetCheck(const DialogControls& dialog, int id);
void EditSetVisible(DialogControls& dialog, int id, bool visible);

// What a dialog's fields hold: texts as typed, check boxes, and times (seconds since 1970,
// which the window edits as a local date and time). A missing id is a programming error
// (std::out_of_range).
struct DialogValues {
  std::map<int, std::wstring> texts_;
  std::map<int, bool> checks_;
  std::map<int, long long> times_;

  const std::wstring& Text(int id) const { return texts_.at(id); }
  bool Check(int id) const { return checks_.at(id); }
  long long Time(int id) const { return times_.at(id); }
};

// A field the dialog refuses: the dialog stays open with the message, the field focused.
struct DialogError {
  int id_ = 0;
  std::wstring message_;
};

// The framework's messages for a field that must hold an integer.
std::wstring IntegerMessage();
std::wstring IntegerRangeMessage(long long low, long long high);
// The framework's message for a field that must hold a number.
std::wstring NumberMessage();

// One label, check box, heading or button text of a dialog and its dictionary token.
struct DialogLabel {
  int id_ = 0;
  const StaticDictInd* token_ = nullptr;
};

// Sets every listed control's text from the dictionary, in the current language.
void SetDialogTexts(DialogControls& dialog, const DialogLabel* texts, std::size_t count);

}  // namespace Velmara
