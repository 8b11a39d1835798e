/*
 * Builds the program form in two plain-data steps. LayoutProgramForm walks the parameters with
 * their form options and places each title or parameter row through GridCursor, numbering value
 * controls from kFormFirstValueControl. PlaceProgramForm then converts that grid into pixel
 * rectangles using a dialog-unit scale. FormReadingTexts and FormSettingTexts fill the control
 * texts from a grid's controlOf_, matching readings by parameter position and settings by their
 * position among IsSet parameters. The check helpers convert between a check box's three states
 * and its text.
 */
#include "views/ProgramForm.hpp"

#include <algorithm>

#include "base/Assert.hpp"
#include "values/ValueText.hpp"

namespace Velmara {

namespace {

// A running row count over all columns: leaving a column early uses up its rows.
class GridCursor {
 public:
  // rowsPerColumn must be at least 1, or the modulo below divides by zero; LayoutProgramForm
  // clamps it.
  explicit GridCursor(int rowsPerColumn) : rows_(rowsPerColumn) {}

  // count_ counts cells across all columns; with 44 rows per column, count 50 is column 1, row 6.
  bool AtTop() const { return count_ % rows_ == 0; }
  // Rows still free in the current column, the next one included.
  long Left() const { return rows_ - count_ % rows_; }
  void NewColumn() {
    // Count 50 with 44 rows leaves 38, so the count jumps to 88, which is column 2, row 0. A
    // column still at its top is not skipped.
    if (!AtTop()) count_ += Left();
  }
  // Leaves one empty row as a gap before a group title.
  void Blank() { ++count_; }
  void Take(FormRow& row) {
    row.column_ = static_cast<int>(count_ / rows_);
    row.row_ = static_cast<int>(count_ % rows_);
    ++count_;
  }

 private:
  long rows_;
  long count_ = 0;
};

// One wire bit makes a parameter a check box, and it is the condition for pairing a bit main with
// its sub.
bool IsOneBit(const InstrParPure& par) { return par.Range()->WireBits() == 1; }

}  // namespace

bool FormCanEdit(const InstrParPure& par, const InstrParOptFrm& opt, bool supervisor) {
  return (opt.frmFreeOpt_ || supervisor) && par.IsSet() && !par.IsMaNetAdd() && !par.IsRO();
}

FormGrid LayoutProgramForm(const ParList& params, const std::vector<InstrParOptFrm>& frm,
                           const std::vector<InstrParOptFrmSub>& sub,
                           const std::vector<InstrParOptFrmGrp>& grp,
                           const FormLayoutOptions& options) {
  // frm holds one entry per parameter, sharing the index i with params.
  VL_ASSERT(frm.size() == params.size(), "frm.size()==params.size()");
  FormGrid grid;
  // A prgRows_ below 1 counts as 1.
  grid.rowsPerColumn_ = std::max(1, options.prgRows_);
  grid.valueWidth_ = options.tmDhms_ ? kFormValueWidthDhms : kFormValueWidthPlain;
  grid.columnWidth_ = kFormLabelWidth + grid.valueWidth_;
  // Every parameter gets a slot here; slots stay empty for parameters that get no control.
  grid.controlOf_.assign(params.size(), std::nullopt);

  GridCursor cursor(grid.rowsPerColumn_);
  int nextId = kFormFirstValueControl;
  // A title is emitted only when the group or sub group differs from the last titled one. A run of
  // parameters therefore shares one title, and a group that returns after another gets its title
  // again.
  std::optional<std::size_t> lastGroupTitle, lastSubTitle;
  // Ids are given in creation order, so they follow the order of the rows.
  auto control = [&](std::size_t i) {
    FormValueControl c;
    c.param_ = i;
    c.id_ = nextId++;
    c.kind_ = IsOneBit(*params[i]) ? FormControlKind::CheckBox : FormControlKind::Edit;
    c.editable_ = FormCanEdit(*params[i], frm[i], options.supervisor_);
    grid.controlOf_[i] = c;
    return c;
  };

  for (std::size_t i = 0; i < params.size(); ++i) {
    const InstrParPure& par = *params[i];
    // Pad and slave parameters get neither a row nor a control.
    if (par.IsPad() || par.IsSlave()) continue;
    // Without the supervisor right, only parameters whose frmDefOpt_ is set are shown.
    if (!options.supervisor_ && !frm[i].frmDefOpt_) continue;

    const std::size_t subIdx = frm[i].subIdx_;
    // at() throws when a sub group or group index lies outside its option list.
    const InstrParOptFrmSub& subOpt = sub.at(subIdx);
    const std::size_t grpIdx = subOpt.grpIdx_;
    const InstrParOptFrmGrp& grpOpt = grp.at(grpIdx);

    if (grpOpt.frmDefOptGrp_ && lastGroupTitle != grpIdx) {
      // The title and three more rows must fit below the blank row that precedes it.
      const long leftAfterBlank = cursor.Left() - (cursor.AtTop() ? 0 : 1);
      // With 44 rows and the cursor at row 40, 4 rows are left, or 3 after the blank, so the title
      // starts a new column. At row 39, 5 are left and 4 after the blank, so a blank row is added
      // and the title goes at row 40 with rows 41 to 43 below it.
      if (grpOpt.frmGrpNewCol_ || leftAfterBlank < 4)
        cursor.NewColumn();
      else if (!cursor.AtTop())
        cursor.Blank();
      FormRow row;
      row.kind_ = FormRowKind::GroupTitle;
      row.text_ = grpOpt.frmTextOptGrp_;
      cursor.Take(row);
      grid.rows_.push_back(std::move(row));
      lastGroupTitle = grpIdx;
    }
    if (subOpt.frmDefOptSub_ && lastSubTitle != subIdx) {
      // A sub title needs its own row and at least one parameter row; with only one row left, it
      // moves to a new column.
      if (subOpt.frmSubNewCol_ || cursor.Left() < 2) cursor.NewColumn();
      FormRow row;
      row.kind_ = FormRowKind::SubGroupTitle;
      row.text_ = subOpt.frmTextOptSub_;
      cursor.Take(row);
      grid.rows_.push_back(std::move(row));
      lastSubTitle = subIdx;
    }

    // The parameter's own option can force a new column before its row.
    if (frm[i].frmNewCol_) cursor.NewColumn();
    FormRow row;
    row.kind_ = FormRowKind::Parameter;
    row.text_ = frm[i].frmTextOpt_;
    cursor.Take(row);
    row.controls_.push_back(control(i));
    // A bit main and the bit sub right after it share one row.
    if (IsOneBit(par) && par.IsBitMain() && i + 1 < params.size() &&
        params[i + 1]->IsBitSub() && IsOneBit(*params[i + 1])) {
      // Skipping the sub parameter here keeps it from getting a row of its own.
      ++i;
      row.controls_.push_back(control(i));
    }
    grid.rows_.push_back(std::move(row));
  }
  // Rows only move forward, so the last row's column gives the column count; no rows give 0.
  grid.columns_ = grid.rows_.empty() ? 0 : grid.rows_.back().column_ + 1;
  return grid;
}

// A height of -18 gives (18 * 12) / 27 = 8 points.
int FormFontPointSize(long lfHeight) { return static_cast<int>((-lfHeight * 12) / 27); }

DialogUnitScale DialogUnitsOf(double averageCharWidth, double lineHeight) {
  // The lower bounds keep the scale positive. An average width of 7 and a line height of 16 give
  // 1.75 across and 2.0 down.
  return {std::max(0.25, averageCharWidth / 4.0), std::max(0.125, lineHeight / 8.0)};
}

FormPlacement PlaceProgramForm(const FormGrid& grid, const std::vector<int>& buttonTextPixels,
                               DialogUnitScale du, int widestLabelPixels) {
  // Adding 0.5 before truncating rounds to the nearest pixel; at 1.5 pixels per unit, the 7-unit
  // margin becomes 11.
  const auto px = [&](int units) { return static_cast<int>(units * du.x_ + 0.5); };
  const auto py = [&](int units) { return static_cast<int>(units * du.y_ + 0.5); };
  FormPlacement out;
  int x = px(kFormMargin);
  const int buttonTop = py(kFormMargin);
  // Buttons from position 6 on are the moves. A button without a text width counts as width 0 and
  // so gets the minimum width.
  for (std::size_t b = 0; b < 10; ++b) {
    const bool move = b >= 6;
    const int text = b < buttonTextPixels.size() ? buttonTextPixels[b] : 0;
    const int w = move ? px(kFormMoveButtonWidth) : std::max(px(kFormTextButtonWidth), text);
    out.buttons_.push_back({x, buttonTop, w, py(kFormButtonHeight)});
    x += w + px(kFormButtonGap);
  }
  // The last gap is taken back and the right margin added.
  out.width_ = x - px(kFormButtonGap) + px(kFormMargin);

  const int gridTop = buttonTop + py(kFormButtonHeight) + py(kFormMargin);
  const int valueWidth = px(grid.valueWidth_);
  // The label part is widened to the widest label plus its gap, so labels are not cut in a large
  // font.
  const int labelPart = std::max(px(grid.columnWidth_ - grid.valueWidth_), widestLabelPixels + px(kFormLabelGap));
  const int columnWidth = labelPart + valueWidth;
  int bottom = buttonTop + py(kFormButtonHeight);
  for (const FormRow& row : grid.rows_) {
    const int left = px(kFormMargin) + row.column_ * columnWidth;
    const int top = gridTop + row.row_ * py(kFormRowPitch);
    const int h = py(kFormControlHeight);
    const bool title = row.kind_ != FormRowKind::Parameter;
    // Titles span the whole column less a gap; parameter labels leave room for the value width.
    const int labelWidth = title ? columnWidth - px(kFormLabelGap) : columnWidth - valueWidth - px(kFormLabelGap);
    out.labels_.push_back({left, top, labelWidth, h});
    std::vector<PixelRect> controls;
    // Controls start where the label part ends. A bit pair's second check box follows the first
    // after a gap, while an edit field takes the value width less a gap.
    int cx = left + columnWidth - valueWidth - px(kFormLabelGap);
    for (const FormValueControl& c : row.controls_) {
      const bool check = c.kind_ == FormControlKind::CheckBox;
      const int w = check ? px(kFormCheckWidth) : valueWidth - px(kFormLabelGap);
      controls.push_back({cx, top, w, h});
      cx += w + px(kFormLabelGap);
    }
    out.controls_.push_back(std::move(controls));
    // The form grows to cover its rightmost column and lowest control.
    out.width_ = std::max(out.width_, left + columnWidth + px(kFormMargin));
    bottom = std::max(bottom, top + h);
  }
  out.height_ = bottom + py(kFormMargin);
  return out;
}

namespace {

std::wstring ShownText(const InstrParPure& par, const boost::any& value, bool known,
                       bool dayForm) {
  // A value that is not known, or is empty, shows "***".
  if (!known || value.empty()) return kUnknownValueText;
  return ValueToText(*par.Range(), value, dayForm);
}

}  // namespace

std::vector<FormControlText> FormReadingTexts(const FormGrid& grid, const ParList& params,
                                              const InstrPars& values, bool known, bool dayForm) {
  std::vector<FormControlText> out;
  // Parameters past the end of controlOf_ are skipped. A reading past the end of `values` counts
  // as empty and shows "***".
  for (std::size_t i = 0; i < params.size() && i < grid.controlOf_.size(); ++i) {
    if (!params[i]->IsRead() || !grid.controlOf_[i]) continue;
    const boost::any none;
    const boost::any& v = i < values.size() ? values[i] : none;
    out.push_back({grid.controlOf_[i]->id_, i, ShownText(*params[i], v, known, dayForm)});
  }
  return out;
}

std::vector<FormControlText> FormSettingTexts(const FormGrid& grid, const ParList& params,
                                              const InstrPars& settings, bool known,
                                              bool dayForm) {
  std::vector<FormControlText> out;
  std::size_t k = 0;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (!params[i]->IsSet()) continue;
    // k counts every IsSet parameter, with or without a control, so settings stay aligned. With A
    // (set, no control), B (read) and C (set), C takes settings[1].
    const std::size_t at = k++;
    if (i >= grid.controlOf_.size() || !grid.controlOf_[i]) continue;
    const boost::any none;
    const boost::any& v = at < settings.size() ? settings[at] : none;
    out.push_back({grid.controlOf_[i]->id_, i, ShownText(*params[i], v, known, dayForm)});
  }
  return out;
}

FormCheck FormCheckOfText(const std::wstring& text) {
  if (text == kUnknownValueText) return FormCheck::Indeterminate;
  // Only the exact text "1" ticks the box; "0" or any other text clears it.
  return text == L"1" ? FormCheck::Checked : FormCheck::Cleared;
}

std::wstring FormTextOfCheck(FormCheck check) {
  switch (check) {
    case FormCheck::Checked:
      return L"1";
    case FormCheck::Cleared:
      return L"0";
    case FormCheck::Indeterminate:
      break;
  }
  // The indeterminate state gives "***", which FormCheckOfText reads back as indeterminate.
  return kUnknownValueText;
}

}  // namespace Velmara
