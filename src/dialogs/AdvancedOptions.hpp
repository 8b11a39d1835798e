#pragma once
// The advanced options dialog as plain data: its 29-column control table over the model's
// parameters, what fills each control, what OK writes back and what Default puts. The
// window places the controls where the table says and copies their state in and out.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/InstrParPure.hpp"
#include "network/InstrParOpt.hpp"
#include "network/Node.hpp"
#include "values/RTType.hpp"

namespace Velmara {

// The five display option lists of one node, as the edit dialogs pass them around.
struct OptionLists {
  std::vector<InstrParOptSt> st_;
  std::vector<InstrParOptPlt> plt_;
  std::vector<InstrParOptFrm> frm_;
  std::vector<InstrParOptFrmSub> sub_;
  std::vector<InstrParOptFrmGrp> grp_;

  bool operator==(const OptionLists&) const = default;
};

OptionLists OptionListsOf(const Node& node);
void StoreOptionLists(Node& node, const OptionLists& lists);

inline constexpr int kMoreColumns = 29;
inline constexpr int kMoreFirstId = 9000;  // OK, Cancel, Default, Refresh, then the rest
inline constexpr int kMoreWidth = 760;
inline constexpr int kMoreRowHeight = 9;

enum class MoreKind { Text, Check };

// A rectangle in dialog units: the control sits one unit below its cell's top and is ten
// units narrower than the cell.
struct MoreRect {
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
};

struct MoreCell {
  int id_ = 0;  // 0: no control at this place
  MoreRect rect_;
  MoreKind kind_ = MoreKind::Text;
  bool enabled_ = false;
  std::wstring text_;     // a text field's content
  bool checked_ = false;  // a check box's state
};

// Dialog units to pixels for a font whose average character is baseX wide and baseY high:
// a horizontal unit is a quarter of baseX, a vertical one an eighth of baseY (rounded).
MoreRect DialogUnitsToPixels(const MoreRect& units, int baseX, int baseY);

// Buttons, header texts and title texts, in creation order.
struct MoreFixed {
  int id_ = 0;
  MoreRect rect_;
  bool button_ = false;
  std::wstring text_;
};

struct MoreTable {
  std::wstring caption_;
  int width_ = kMoreWidth;
  int height_ = 0;
  std::vector<MoreFixed> fixed_;
  // Per parameter position, the 29 columns (columns 17-22 and 23-28 hold the sub group and
  // group title rows placed before that parameter).
  std::vector<std::array<MoreCell, kMoreColumns>> cells_;
  // Per parameter position: the sub group and group entries its title rows edit.
  std::vector<std::size_t> subOf_;

  // The control identifier at a place, 0 where there is none.
  int ControlId(std::size_t position, int column) const;
};

// The template: rows for every parameter that is neither a pad nor a slave, with group and
// sub group title rows where they change. `advanced`: the supervisor is logged in or has
// no password (enables the free switch of settings other than the network address).
MoreTable BuildMoreTable(const ParList& params, const OptionLists& lists, bool advanced);

// The node's latest values as the dialog shows them.
struct MoreValues {
  InstrPars values_;  // one per parameter; empty until received
  bool readingsValid_ = false;
  bool settingsValid_ = false;
  bool dayForm_ = true;
};

// Fill (on opening, after Default and by Refresh): every control from the lists.
void FillMoreTable(MoreTable& table, const ParList& params, const OptionLists& lists,
                   const MoreValues& values);
// Accept (OK): every enabled control back into the lists.
void AcceptMoreTable(const MoreTable& table, OptionLists& lists);
// Default: the default options into the lists (then Fill shows them).
void PutMoreDefaults(const ParList& params, OptionLists& lists);

}  // namespace Velmara
