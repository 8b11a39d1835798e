#pragma once
// The logic of dialog 141 "Edit Instrument": what each control shows, what OK reads back
// (refusing what the scheduler could not run), and what Default puts.

#include <optional>
#include <string>
#include <vector>

#include "dialogs/AdvancedOptions.hpp"
#include "dialogs/DialogControls.hpp"
#include "network/Node.hpp"
#include "network/NodeOpt.hpp"
#include "network/NodeSt.hpp"

namespace Velmara {

// Control numbers of dialog 141; pairs are (readings, settings).
namespace EditId {
inline constexpr int kNumber = 1105, kName = 1100, kActive = 1101;
inline constexpr int kCopyLabel = 1133, kCopyFrom = 1132;
inline constexpr int kReadCaption = 1120, kSetCaption = 1121;
inline constexpr int kXr = 1102, kYr = 1124, kXt = 1122, kYt = 1123;
inline constexpr int kXs = 1103, kYs = 1125, kXn = 1104, kYn = 1126;
inline constexpr int kGr = 1106, kHr = 1127, kGt = 1130, kHt = 1131;
inline constexpr int kGs = 1107, kHs = 1128, kGn = 1108, kHn = 1129;
inline constexpr int kVr = 1109, kVs = 1110, kVn = 1111;
inline constexpr int kPr = 1112, kPs = 1113, kPn = 1114;
inline constexpr int kLostLink = 1115, kLinkAlarm = 1116;
inline constexpr int kDefault = 1117, kMore = 1119, kOk = 1, kCancel = 2;
}  // namespace EditId

enum class EditFieldKind { ReadOnly, Text, Integer, Check, Interval, Time, Days, Heading, Button };

struct InstrEditField {
  int id_ = 0;
  EditFieldKind kind_ = EditFieldKind::Text;
  const StaticDictInd* label_ = nullptr;  // the control's own text or the label beside it
};

// Every control of the dialog with its kind and dictionary text.
const std::vector<InstrEditField>& InstrEditFields();

// The dialog's working copies: on OK they replace the node's, on Cancel nothing changes.
struct InstrEditCopy {
  NodeOpt opt_;
  NodeSt st_;
  OptionLists lists_;
};

InstrEditCopy CopyForEdit(const Node& node);
// Stores the copies into the node. Of the state only the six next due times are taken:
// the link state and alarms went on changing while the dialog was open.
void ApplyEdit(Node& node, const InstrEditCopy& copy);

// What the controls show: intervals as seconds, or days h:mm:ss in day form; the print
// interval in days; times as seconds for the window's local date-time editor.
DialogValues ShowInstrEdit(int address, const InstrEditCopy& copy, bool dayForm);

// Reads the controls back into the copy; the first refused field leaves the copy as it was.
// Task intervals must be at least 1 second (0 would switch the task off unnoticed), every
// interval and time must stay within the ranges a document load accepts (TaskRange).
std::optional<DialogError> AcceptInstrEdit(const DialogValues& values, bool dayForm,
                                           InstrEditCopy& copy);

// Default (1117): fresh options keeping the name typed so far, a fresh state (every task
// due at once after OK); the option lists stay.
void InstrEditDefault(InstrEditCopy& copy, const std::wstring& typedName);

// The print interval: shown as days (ps_ / 86400), typed days stored as the integer part of
// days * 86400 + 0.1 seconds. Empty when the text is not a number.
std::wstring SecondsToDaysText(long seconds);
std::optional<long long> DaysTextToSeconds(const std::wstring& text);

}  // namespace Velmara
