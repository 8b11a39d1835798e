#pragma once
// The program window's form as plain data: which title or parameter row sits in which
// column and row, which control shows which parameter, and whether the user may change it.
// The window only places widgets where this says.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/InstrParPure.hpp"
#include "network/InstrParOpt.hpp"
#include "values/RTType.hpp"

namespace Velmara {

// Control numbers: the ten buttons first, then the value controls in creation order.
inline constexpr int kFormFirstButton = 9000;
inline constexpr int kFormFirstValueControl = 9010;

// What a value control shows while its value is not known.
inline constexpr const wchar_t* kUnknownValueText = L"***";

// Column width = kFormLabelWidth + the value width (dialog units).
inline constexpr int kFormLabelWidth = 87;
inline constexpr int kFormValueWidthDhms = 50;
inline constexpr int kFormValueWidthPlain = 32;

struct FormLayoutOptions {
  int prgRows_ = 44;        // rows per column; below 1 counts as 1
  bool tmDhms_ = true;      // durations as days h:mm:ss need wider value fields
  bool supervisor_ = false; // the supervisor right, taken when the form is built
};

enum class FormRowKind { GroupTitle, SubGroupTitle, Parameter };
enum class FormControlKind { CheckBox, Edit };

struct FormValueControl {
  std::size_t param_ = 0;  // position in the model's parameter list
  int id_ = 0;
  FormControlKind kind_ = FormControlKind::Edit;
  bool editable_ = false;
};

struct FormRow {
  FormRowKind kind_ = FormRowKind::Parameter;
  int column_ = 0;
  int row_ = 0;        // within the column, from 0
  std::wstring text_;  // the label or the title
  // None for a title; one for a parameter, two for a bit main/sub pair.
  std::vector<FormValueControl> controls_;
};

struct FormGrid {
  int rowsPerColumn_ = 1;
  int columns_ = 0;  // columns holding at least one row; 0 when only the buttons show
  int valueWidth_ = kFormValueWidthPlain;
  int columnWidth_ = kFormLabelWidth + kFormValueWidthPlain;
  std::vector<FormRow> rows_;
  // Per model parameter: the control that shows it, if any.
  std::vector<std::optional<FormValueControl>> controlOf_;
};

// A value control can be changed only for a setting that is neither the network address
// nor read-only, and only when its form option is free or the supervisor right holds.
bool FormCanEdit(const InstrParPure& par, const InstrParOptFrm& opt, bool supervisor);

// Lays the form out from the model's parameters and the node's three form option lists
// (one entry per parameter, sub group entry and group entry, indices as the node keeps them).
FormGrid LayoutProgramForm(const ParList& params, const std::vector<InstrParOptFrm>& frm,
                           const std::vector<InstrParOptFrmSub>& sub,
                           const std::vector<InstrParOptFrmGrp>& grp,
                           const FormLayoutOptions& options);

// The form font's point size from the program font's height: (-height * 12) / 27.
int FormFontPointSize(long lfHeight);

// The text of one value control: the value's text, or "***" while it is not known.
struct FormControlText {
  int id_ = 0;
  std::size_t param_ = 0;
  std::wstring text_;
};

// Readings: every IsRead parameter with a control, from the node's values (one per
// parameter). Settings: every IsSet parameter with a control, from values in settings order.
std::vector<FormControlText> FormReadingTexts(const FormGrid& grid, const ParList& params,
                                              const InstrPars& values, bool known, bool dayForm);
std::vector<FormControlText> FormSettingTexts(const FormGrid& grid, const ParList& params,
                                              const InstrPars& settings, bool known, bool dayForm);

// A three-state check box: "***" indeterminate, "1" ticked, anything else cleared.
enum class FormCheck { Cleared, Checked, Indeterminate };
FormCheck FormCheckOfText(const std::wstring& text);
std::wstring FormTextOfCheck(FormCheck check);

}  // namespace Velmara
