/*
 * Lays out, fills and reads back the advanced options dialog as a window-free table of cells.
 * BuildMoreTable places the buttons and headers, then one row per shown parameter, with group and
 * sub group title rows where those change. Controls are numbered from kMoreFirstId in creation
 * order. FillMoreTable copies parameter texts, current values and the option lists into the cells,
 * and AcceptMoreTable copies enabled cells back into the lists. PutMoreDefaults rebuilds the lists
 * from the parameters. Fill and Accept rely on the table and its subOf_ coming from BuildMoreTable
 * over the same parameters.
 */
#include "dialogs/AdvancedOptions.hpp"

#include <optional>

#include "base/Assert.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/ParamTables.hpp"
#include "values/ValueText.hpp"

namespace Velmara {

OptionLists OptionListsOf(const Node& node) {
  return {node.VIPOSt(), node.VIPOPlt(), node.VIPOFrm(), node.VIPOFrmSub(), node.VIPOFrmGrp()};
}

void StoreOptionLists(Node& node, const OptionLists& lists) {
  node.VIPOSt() = lists.st_;
  node.VIPOPlt() = lists.plt_;
  node.VIPOFrm() = lists.frm_;
  node.VIPOFrmSub() = lists.sub_;
  node.VIPOFrmGrp() = lists.grp_;
}

// Rounds to the nearest pixel. With baseX 7, x 10 gives (70 + 2) / 4 = 18, and the right edge 50
// gives 352 / 4 = 88, so the width is 70.
MoreRect DialogUnitsToPixels(const MoreRect& u, int baseX, int baseY) {
  auto scale = [](int v, int base, int per) { return (v * base + per / 2) / per; };
  // Edges, not sizes, are scaled, so neighbouring cells meet without gaps or overlaps.
  const int left = scale(u.x_, baseX, 4), top = scale(u.y_, baseY, 8);
  return {left, top, scale(u.x_ + u.w_, baseX, 4) - left, scale(u.y_ + u.h_, baseY, 8) - top};
}

// A position or column outside the table throws std::out_of_range from at(). It does not return 0.
int MoreTable::ControlId(std::size_t position, int column) const {
  return cells_.at(position).at(static_cast<std::size_t>(column)).id_;
}

namespace {

// One column's horizontal place and width in dialog units, its control kind, and whether its
// control is enabled by default.
struct ColumnSpec {
  int x_, w_;
  MoreKind kind_;
  bool enabled_;
};

constexpr MoreKind T = MoreKind::Text;
constexpr MoreKind C = MoreKind::Check;

// Cells of the parameter row (0-16) and of the sub group (17-22) and group (23-28) title
// rows. Column 15's enabling depends on the parameter and the rights.
constexpr ColumnSpec kColumns[kMoreColumns] = {
    {10, 40, T, false},  {50, 90, T, false},  {140, 18, C, false}, {158, 90, T, true},
    {248, 18, C, true},  {266, 90, T, false}, {356, 18, C, false}, {374, 90, T, true},
    {464, 18, C, true},  {482, 90, T, false}, {572, 18, C, false}, {590, 18, C, false},
    {608, 18, C, false}, {626, 90, T, true},  {716, 18, C, true},  {734, 18, C, false},
    {752, 18, C, true},
    {482, 90, T, false}, {572, 18, C, false}, {608, 18, C, false}, {626, 90, T, true},
    {716, 18, C, true},  {752, 18, C, true},
    {482, 90, T, false}, {572, 18, C, false}, {608, 18, C, false}, {626, 90, T, true},
    {716, 18, C, true},  {752, 18, C, true}};

// Sub group title cells start at column 17 and group title cells at column 23. Parameter rows
// begin at y 35, just below the header rows at 17 and 26, which are 9 units high.
constexpr int kSubFirst = 17;
constexpr int kGroupFirst = 23;
constexpr int kRowsTop = 35;

MoreRect ControlRect(int x, int y, int w, int h) { return {x, y + 1, w - 10, h - 1}; }

// Hands out identifiers consecutively, so reordering the calls in BuildMoreTable renumbers every
// later control.
class Builder {
 public:
  explicit Builder(MoreTable& table) : table_(table) {}

  void Fixed(int x, int y, int w, int h, std::wstring text, bool button = false) {
    table_.fixed_.push_back({next_++, ControlRect(x, y, w, h), button, std::move(text)});
  }
  // Only written cells get an identifier. Cells never written keep id 0, which Fill and Accept
  // treat as no control.
  void Cell(std::size_t pos, int column, int y, bool enabled) {
    const ColumnSpec& spec = kColumns[column];
    MoreCell& cell = table_.cells_[pos][static_cast<std::size_t>(column)];
    cell.id_ = next_++;
    cell.rect_ = ControlRect(spec.x_, y, spec.w_, kMoreRowHeight);
    cell.kind_ = spec.kind_;
    cell.enabled_ = enabled;
  }

 private:
  MoreTable& table_;
  int next_ = kMoreFirstId;
};

// Only the status, plot and form lists have one entry per parameter. The sub group and group lists
// have their own lengths and are reached through subIdx_ and grpIdx_.
void CheckSizes(const ParList& params, const OptionLists& lists) {
  VL_ASSERT(lists.st_.size() == params.size() && lists.plt_.size() == params.size() &&
                lists.frm_.size() == params.size(),
            "lists.size()==params.size()");
}

// The first parameter position of every sub group entry and of every group entry.
struct FirstPositions {
  std::vector<std::optional<std::size_t>> sub_, grp_;
};

// Parameters are scanned in order, so each group gets the position of the first parameter in any
// of its sub groups. Out-of-range indices are skipped. Entries that no parameter reaches stay
// empty.
FirstPositions FirstsOf(const ParList& params, const OptionLists& lists) {
  FirstPositions f;
  f.sub_.assign(lists.sub_.size(), std::nullopt);
  f.grp_.assign(lists.grp_.size(), std::nullopt);
  for (std::size_t i = 0; i < params.size(); ++i) {
    const std::size_t s = lists.frm_[i].subIdx_;
    // A sub group already seen is skipped, so only its first parameter counts, for it and for its
    // group.
    if (s >= f.sub_.size() || f.sub_[s]) continue;
    f.sub_[s] = i;
    const std::size_t g = lists.sub_[s].grpIdx_;
    if (g < f.grp_.size() && !f.grp_[g]) f.grp_[g] = i;
  }
  return f;
}

// The dialog's defaults of a sub group entry: its dictionary text, shown for readings, and
// a new column where the sub groups turn from readings to settings or back.
InstrParOptFrmSub SubDefault(const ParList& params, const FirstPositions& f, std::size_t s,
                             std::size_t grpIdx) {
  // f.sub_[s] is dereferenced, so callers check it first.
  const InstrParPure& first = *params[*f.sub_[s]];
  // Compares with the first parameter of sub group s - 1 by index, not with the previous row. For
  // example, if sub group 1 starts with a reading and sub group 2 with a setting, sub group 2
  // turns. Sub group 0 never turns.
  const bool turn = s > 0 && f.sub_[s - 1] && first.IsSet() != params[*f.sub_[s - 1]]->IsSet();
  return {TextAt(first.SubGroup().dlg_), first.IsRead(), turn, grpIdx};
}

// Shows the text of the group of its first parameter's sub group, on when that parameter is a
// setting, and never in a new column. f.grp_[g] must be set.
InstrParOptFrmGrp GroupDefault(const ParList& params, const FirstPositions& f, std::size_t g) {
  const InstrParPure& first = *params[*f.grp_[g]];
  return {TextAt(GroupAt(first.SubGroup().group_).dlg_), first.IsSet(), false};
}

}  // namespace

// cells_ and subOf_ get a row for every parameter. Pads and slaves keep rows with all ids 0 but
// still record their sub group.
MoreTable BuildMoreTable(const ParList& params, const OptionLists& lists, bool advanced) {
  CheckSizes(params, lists);
  MoreTable table;
  table.caption_ = Translate(CTW_MoreInOpt);
  table.cells_.resize(params.size());
  table.subOf_.resize(params.size());
  Builder b(table);

  b.Fixed(10, 1, 50, 16, Translate(CTW_OK), true);
  b.Fixed(60, 1, 50, 16, Translate(CTW_Cancel), true);
  b.Fixed(110, 1, 50, 16, Translate(CTW_Default), true);
  b.Fixed(160, 1, 50, 16, Translate(CTW_Refresh), true);
  b.Fixed(50, 17, 216, 9, Translate(CTW_Status_W));
  b.Fixed(266, 17, 216, 9, Translate(CTW_Graphic_W));
  b.Fixed(482, 17, 108, 9, Translate(CTW_Form_W));
  b.Fixed(590, 17, 18, 9, Translate(CTW_Pass_free));
  b.Fixed(608, 17, 126, 9, L"|->|");
  b.Fixed(734, 17, 18, 9, Translate(CTW_Pass_free));
  b.Fixed(752, 17, 18, 9, L"|->|");
  b.Fixed(50, 26, 108, 9, Translate(CTW_Default));
  b.Fixed(158, 26, 108, 9, Translate(CTW_Option));
  b.Fixed(266, 26, 108, 9, Translate(CTW_Default));
  b.Fixed(374, 26, 108, 9, Translate(CTW_Option));
  b.Fixed(482, 26, 144, 9, Translate(CTW_Default));
  b.Fixed(626, 26, 144, 9, Translate(CTW_Option));

  // Title rows hang on the parameter that opens them: their cells sit in that parameter's columns
  // 17-28. Starting at y 35, a first group gives an empty row, the group title at 44, the sub
  // group title at 53 and the parameter at 62.
  int y = kRowsTop;
  std::optional<std::size_t> prevSub, prevGrp;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const InstrParPure& par = *params[i];
    const std::size_t s = lists.frm_[i].subIdx_;
    table.subOf_[i] = s;
    if (par.IsPad() || par.IsSlave()) continue;
    const std::size_t g = lists.sub_.at(s).grpIdx_;
    // prevGrp starts empty, so the first shown parameter always opens a group. Resetting prevSub
    // makes the group's first sub group get a title row even if its index matches the last one.
    if (prevGrp != g) {
      y += kMoreRowHeight;  // an empty row before every group
      b.Fixed(50, y, 108, kMoreRowHeight, TextAt(GroupAt(par.SubGroup().group_).dlg_));
      for (int c = kGroupFirst; c < kMoreColumns; ++c) b.Cell(i, c, y, kColumns[c].enabled_);
      y += kMoreRowHeight;
      prevGrp = g;
      prevSub.reset();
    }
    if (prevSub != s) {
      b.Fixed(50, y, 108, kMoreRowHeight, TextAt(par.SubGroup().dlg_));
      for (int c = kSubFirst; c < kGroupFirst; ++c) b.Cell(i, c, y, kColumns[c].enabled_);
      y += kMoreRowHeight;
      prevSub = s;
    }
    for (int c = 0; c < kSubFirst; ++c) {
      // Columns 11 and 15 exist only for settings. For a reading they keep id 0, so Fill and
      // Accept pass them by.
      if ((c == 11 || c == 15) && !par.IsSet()) continue;
      const bool enabled =
          c == 15 ? advanced && par.IsSet() && !par.IsMaNetAdd() : kColumns[c].enabled_;
      b.Cell(i, c, y, enabled);
    }
    y += kMoreRowHeight;
  }
  // The bottom of the last row, in dialog units.
  table.height_ = y;
  return table;
}

void FillMoreTable(MoreTable& table, const ParList& params, const OptionLists& lists,
                   const MoreValues& values) {
  CheckSizes(params, lists);
  const FirstPositions firsts = FirstsOf(params, lists);
  // Rows are matched to parameters by position, stopping at the shorter of the two.
  for (std::size_t i = 0; i < params.size() && i < table.cells_.size(); ++i) {
    const InstrParPure& par = *params[i];
    auto& row = table.cells_[i];
    // Places without a control (id 0) are left untouched, so one list of calls serves every kind
    // of row.
    auto text = [&](int c, std::wstring t) {
      if (row[c].id_ != 0) row[c].text_ = std::move(t);
    };
    auto check = [&](int c, bool on) {
      if (row[c].id_ != 0) row[c].checked_ = on;
    };

    // A value shows only once its kind has arrived: a reading needs readingsValid_, a setting
    // needs settingsValid_. Otherwise column 0 is cleared.
    const bool known = (par.IsRead() && values.readingsValid_) || (par.IsSet() && values.settingsValid_);
    const bool hasValue = i < values.values_.size() && !values.values_[i].empty();
    text(0, known && hasValue ? ValueToText(*par.Range(), values.values_[i], values.dayForm_)
                              : std::wstring());
    // Columns 1-2, 5-6 and 9-12 show the fixed defaults beside the editable options in 3-4, 7-8
    // and 13-16. Column 10 is always checked, and 11 and 12 never are.
    text(1, par.StatusText());
    check(2, par.IsDSt());
    text(3, lists.st_[i].stTextOpt_);
    check(4, lists.st_[i].stDefOpt_);
    text(5, par.StatusText());
    check(6, par.IsDSt());
    text(7, lists.plt_[i].pltTextOpt_);
    check(8, lists.plt_[i].pltDefOpt_);
    text(9, par.DialogText());
    check(10, true);
    check(11, false);
    check(12, false);
    text(13, lists.frm_[i].frmTextOpt_);
    check(14, lists.frm_[i].frmDefOpt_);
    check(15, lists.frm_[i].frmFreeOpt_);
    check(16, lists.frm_[i].frmNewCol_);

    const std::size_t s = table.subOf_[i];
    // Only a row that opened a sub group has column 17. Its default columns come from SubDefault,
    // derived from the parameters, while 20-22 show the stored entry.
    if (row[kSubFirst].id_ != 0 && s < lists.sub_.size() && firsts.sub_[s]) {
      const InstrParOptFrmSub& sub = lists.sub_[s];
      const InstrParOptFrmSub dft = SubDefault(params, firsts, s, sub.grpIdx_);
      text(17, dft.frmTextOptSub_);
      check(18, dft.frmDefOptSub_);
      check(19, dft.frmSubNewCol_);
      text(20, sub.frmTextOptSub_);
      check(21, sub.frmDefOptSub_);
      check(22, sub.frmSubNewCol_);
      const std::size_t g = sub.grpIdx_;
      // Only a row that also opened a group has column 23. Its defaults are derived the same way
      // through GroupDefault.
      if (row[kGroupFirst].id_ != 0 && g < lists.grp_.size() && firsts.grp_[g]) {
        const InstrParOptFrmGrp dftG = GroupDefault(params, firsts, g);
        text(23, dftG.frmTextOptGrp_);
        check(24, dftG.frmDefOptGrp_);
        check(25, false);
        text(26, lists.grp_[g].frmTextOptGrp_);
        check(27, lists.grp_[g].frmDefOptGrp_);
        check(28, lists.grp_[g].frmGrpNewCol_);
      }
    }
  }
}

// Takes only enabled controls, so default columns and missing places never change the lists. The
// cells must already hold the window's control state.
void AcceptMoreTable(const MoreTable& table, OptionLists& lists) {
  for (std::size_t i = 0; i < table.cells_.size() && i < lists.frm_.size(); ++i) {
    const auto& row = table.cells_[i];
    auto text = [&](int c, std::wstring& out) {
      if (row[c].id_ != 0 && row[c].enabled_) out = row[c].text_;
    };
    auto check = [&](int c, bool& out) {
      if (row[c].id_ != 0 && row[c].enabled_) out = row[c].checked_;
    };
    text(3, lists.st_[i].stTextOpt_);
    check(4, lists.st_[i].stDefOpt_);
    text(7, lists.plt_[i].pltTextOpt_);
    check(8, lists.plt_[i].pltDefOpt_);
    text(13, lists.frm_[i].frmTextOpt_);
    check(14, lists.frm_[i].frmDefOpt_);
    check(15, lists.frm_[i].frmFreeOpt_);
    check(16, lists.frm_[i].frmNewCol_);
    const std::size_t s = table.subOf_[i];
    // A row that opened no sub group has no title cells, so nothing further is read for it.
    if (row[kSubFirst].id_ == 0 || s >= lists.sub_.size()) continue;
    text(20, lists.sub_[s].frmTextOptSub_);
    check(21, lists.sub_[s].frmDefOptSub_);
    check(22, lists.sub_[s].frmSubNewCol_);
    const std::size_t g = lists.sub_[s].grpIdx_;
    if (row[kGroupFirst].id_ == 0 || g >= lists.grp_.size()) continue;
    text(26, lists.grp_[g].frmTextOptGrp_);
    check(27, lists.grp_[g].frmDefOptGrp_);
    check(28, lists.grp_[g].frmGrpNewCol_);
  }
}

// The per-parameter options are reset first. The sub group and group defaults are then derived
// from the parameters, with FirstsOf reading the form entries' subIdx_, which this loop leaves as
// it was.
void PutMoreDefaults(const ParList& params, OptionLists& lists) {
  CheckSizes(params, lists);
  for (std::size_t i = 0; i < params.size(); ++i) {
    const InstrParPure& par = *params[i];
    lists.st_[i] = {par.StatusText(), par.IsDSt()};
    lists.plt_[i] = {par.StatusText(), par.IsDSt()};
    // The fields are set one by one so that subIdx_ keeps its value.
    InstrParOptFrm& frm = lists.frm_[i];
    frm.frmTextOpt_ = par.DialogText();
    frm.frmDefOpt_ = true;
    frm.frmFreeOpt_ = false;
    frm.frmNewCol_ = false;
  }
  const FirstPositions firsts = FirstsOf(params, lists);
  for (std::size_t s = 0; s < lists.sub_.size(); ++s)
    if (firsts.sub_[s]) lists.sub_[s] = SubDefault(params, firsts, s, lists.sub_[s].grpIdx_);
  for (std::size_t g = 0; g < lists.grp_.size(); ++g)
    if (firsts.grp_[g]) lists.grp_[g] = GroupDefault(params, firsts, g);
}

}  // namespace Velmara
