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

// Pixels per dialog unit of the form font: a quarter of its average character width across,
// an eighth of its line height down.
struct DialogUnitScale {
  double x_ = 1.5;
  double y_ = 2.0;
};
DialogUnitScale DialogUnitsOf(double averageCharWidth, double lineHeight);

// Dialog units of the form beyond the column widths.
inline constexpr int kFormMargin = 7;
inline constexpr int kFormButtonHeight = 14;
inline constexpr int kFormButtonGap = 3;
inline constexpr int kFormTextButtonWidth = 50;
inline constexpr int kFormMoveButtonWidth = 20;
inline constexpr int kFormRowPitch = 13;
inline constexpr int kFormControlHeight = 12;
inline constexpr int kFormCheckWidth = 12;
inline constexpr int kFormLabelGap = 3;  // between a label and its value control

struct PixelRect {
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  bool operator==(const PixelRect&) const = default;
};

struct FormPlacement {
  std::vector<PixelRect> buttons_;                // the ten, in row order
  std::vector<PixelRect> labels_;                 // per grid row: its label or title
  std::vector<std::vector<PixelRect>> controls_;  // per grid row: its value controls
  int width_ = 0;                                 // the whole form
  int height_ = 0;
};

// Where every widget of the form goes, in pixels. A text button is as wide as its text
// needs (pixels, padding included) but never narrower than kFormTextButtonWidth; the four
// moves are kFormMoveButtonWidth wide. The grid starts one margin below the buttons; a row's
// label takes the column but the value width, its value control sits at the column's right.
// The label part of a column is kFormLabelWidth, widened to the widest label (pixels) where
// the font needs more: a cut label would hide which setting a field is.
FormPlacement PlaceProgramForm(const FormGrid& grid, const std::vector<int>& buttonTextPixels,
                               DialogUnitScale du, int widestLabelPixels = 0);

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
