#pragma once
// The advanced options dialog: for one instrument, the labels and switches of every
// parameter, sub group and group in the status view, the graph and the program form, with
// each option's default beside it. Works on copies of the five option lists; OK hands them
// back, Cancel (Escape, the close box) drops them.

#include "dialogs/AdvancedOptions.hpp"
#include "dialogs/ControlMap.hpp"
#include "dialogs/DlgScroll.hpp"

namespace Velmara {

class EOMore : public Scroll::DlgScroll {
  Q_OBJECT

 public:
  // `advanced`: supervisor rights (the free switch of settings); `values`: what column 0
  // shows. Controls are placed where the control table says and filled from the lists.
  EOMore(const ParList& params, const OptionLists& lists, const MoreValues& values, bool advanced,
         QWidget* parent = nullptr);

  // The dialog's copies of the lists: after OK, the edited ones.
  const OptionLists& Lists() const { return lists_; }
  const MoreTable& Table() const { return table_; }
  // The control of an identifier (9000 on); null when there is none.
  QWidget* Control(int id) const { return controls_.Find(id); }

  // 9002: the default options into the copies, then the controls filled again.
  void Defaults();
  // 9003: the controls filled again from the copies, dropping unsaved edits.
  void Refresh();

 public Q_SLOTS:
  // 9000 and Enter: every enabled control into the copies, then close with OK.
  void accept() override;

 private:
  void PlaceControls();
  void ShowTable();
  void ReadTable();

  ParList params_;
  OptionLists lists_;
  MoreValues values_;
  MoreTable table_;
  ControlMap controls_;
};

// Opens the dialog maximised on the node's lists; on OK assigns the edited copies to `lists`
// and returns true, on Cancel leaves them untouched.
bool EditMoreOptions(OptionLists& lists, const Node& node, bool advanced, bool dayForm,
                     QWidget* parent = nullptr);

}  // namespace Velmara
