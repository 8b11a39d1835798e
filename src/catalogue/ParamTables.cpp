/*
 * Loads groups, sub groups, rems and parameters into one process-wide state and answers lookups by
 * position or key. Each loader starts from an empty table, sizes it from the file's record count
 * and stores record i at position i. Later tables resolve references into earlier ones, so the
 * order groups, sub groups, rems, parameters is required. For each parameter, a shared IPPXMLRef
 * is built right after its record is stored, and ParDef hands it out.
 */
#include "catalogue/ParamTables.hpp"

#include "base/LockedLog.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/IPPXMLRef.hpp"
#include "catalogue/RecordReader.hpp"

namespace Velmara {
namespace {

struct ParamState {
  GroupTable groups_;
  GroupSubTable groupSubs_;
  RemTable rems_;
  ParTable params_;
  // Parallel to params_: entry i is the definition for parameter record i.
  std::vector<std::shared_ptr<IPPXMLRef>> defs_;  // by parameter position
};

ParamState& State() {
  static ParamState state;
  return state;
}

// Only the count line; per-record lines are logged by the loaders.
void DumpCount(bool verbose, const wchar_t* what, std::size_t count) {
  if (verbose) ActivityLog() << L"\n" << what << L": " << count;
}

}  // namespace

void ClearParamTables() {
  ParamState& s = State();
  s.groups_.Clear();
  s.groupSubs_.Clear();
  s.rems_.Clear();
  s.params_.Clear();
  s.defs_.clear();
}

bool LoadGroups(const std::filesystem::path& folder, bool verbose) {
  GroupTable& table = State().groups_;
  table.Clear();
  return ForEachRecord(folder, "chkGroup.xml", u"group", [&](std::size_t count, auto reader) {
    table.Resize(count);
    DumpCount(verbose, L"Groups", count);
    for (std::size_t i = 0; i < count; ++i) {
      const RecordReader rec = reader(i);
      GroupRec group;
      group.id_ = rec.Text(u"groupId");
      group.dlg_ = rec.Token(u"groupDlg");
      group.user_ = rec.Token(u"groupUser");
      group.slDy_ = rec.Text(u"groupSlDy");
      if (verbose) ActivityLog() << L"\n  " << group.id_ << L" " << group.slDy_;
      const std::wstring key = group.id_;
      // The return value is ignored: a repeated key keeps its first position and is reported later
      // through RepetitionText.
      table.Store(i, key, std::move(group));
    }
  });
}

bool LoadGroupSubs(const std::filesystem::path& folder, bool verbose) {
  GroupSubTable& table = State().groupSubs_;
  table.Clear();
  return ForEachRecord(folder, "chkGroupSub.xml", u"groupSub", [&](std::size_t count, auto reader) {
    table.Resize(count);
    DumpCount(verbose, L"Sub groups", count);
    for (std::size_t i = 0; i < count; ++i) {
      const RecordReader rec = reader(i);
      GroupSubRec sub;
      sub.id_ = rec.Text(u"groupSubId");
      // Resolved against the groups table, so LoadGroups must have run before this.
      sub.group_ = rec.Ref(State().groups_, u"groupSubGroup");
      sub.dlg_ = rec.Token(u"groupSubDlg");
      sub.user_ = rec.Token(u"groupSubUser");
      sub.slDy_ = rec.Text(u"groupSubSlDy");
      if (verbose) ActivityLog() << L"\n  " << sub.id_ << L" in " << GroupAt(sub.group_).id_;
      const std::wstring key = sub.id_;
      table.Store(i, key, std::move(sub));
    }
  });
}

bool LoadRems(const std::filesystem::path& folder, bool verbose) {
  RemTable& table = State().rems_;
  table.Clear();
  return ForEachRecord(folder, "chkRem.xml", u"rem", [&](std::size_t count, auto reader) {
    table.Resize(count);
    DumpCount(verbose, L"Rems", count);
    for (std::size_t i = 0; i < count; ++i) {
      const RecordReader rec = reader(i);
      RemRec rem;
      rem.id_ = rec.Text(u"remId");
      rem.user_ = rec.Token(u"remUser");
      if (verbose) ActivityLog() << L"\n  " << rem.id_;
      const std::wstring key = rem.id_;
      table.Store(i, key, std::move(rem));
    }
  });
}

// Needs the sub group and rem tables already loaded, because each record references them.
bool LoadParams(const std::filesystem::path& folder, bool verbose) {
  ParamState& s = State();
  s.params_.Clear();
  s.defs_.clear();
  return ForEachRecord(folder, "chkParam.xml", u"param", [&](std::size_t count, auto reader) {
    s.params_.Resize(count);
    s.defs_.resize(count);
    DumpCount(verbose, L"Parameters", count);
    for (std::size_t i = 0; i < count; ++i) {
      const RecordReader rec = reader(i);
      ParRec par;
      par.id_ = rec.Text(u"parId");
      par.ty_ = rec.Text(u"parTy");
      par.st_ = rec.Token(u"parSt");
      par.dlg_ = rec.Token(u"parDlg");
      par.user_ = rec.Token(u"parUser");
      par.cMemo_ = rec.Text(u"parCMemo");
      par.slDy_ = rec.Text(u"parSlDy");
      // A stored position, so later lookups go through GroupSubAt and not by key.
      par.subGroup_ = rec.Ref(s.groupSubs_, u"parSubGroup");
      par.mult_ = rec.OptInt(u"parMult");
      par.min_ = rec.OptDecimal(u"parMin");
      par.minRef_ = rec.OptInt(u"parMinRef");
      par.max_ = rec.OptDecimal(u"parMax");
      par.maxRef_ = rec.OptInt(u"parMaxRef");
      par.dft_ = rec.OptDecimal(u"parDft");
      // Each "parRem" text is resolved to its rem position in turn; an unknown key throws out of
      // the loader.
      for (const std::wstring& rem : rec.Texts(u"parRem"))
        par.rems_.push_back(rec.RefOf(s.rems_, u"parRem", rem));
      par.isDSt_ = rec.Flag(u"parIsDSt");
      par.isAl_ = rec.Flag(u"parIsAl");
      par.isRead_ = rec.Flag(u"parIsRead");
      par.isSet_ = rec.Flag(u"parIsSet");
      par.isSlave_ = rec.Flag(u"parIsSlave");
      par.isRO_ = rec.Flag(u"parIsRO");
      par.isRTC_ = rec.Flag(u"parIsRTC");
      par.isMaNetAdd_ = rec.Flag(u"parIsMaNetAdd");
      par.isSlNetAdd_ = rec.Flag(u"parIsSlNetAdd");
      par.isBitMain_ = rec.Flag(u"parIsBitMain");
      par.isBitSub_ = rec.Flag(u"parIsBitSub");
      par.isPad_ = rec.Flag(u"parIsPad");
      if (verbose) ActivityLog() << L"\n  " << par.id_ << L" " << par.ty_;
      const std::wstring key = par.id_;
      const std::wstring type = par.ty_;
      // Stored before the definition is built, because the IPPXMLRef constructor reads record i
      // back through ParRecordAt.
      s.params_.Store(i, key, std::move(par));
      // An unknown value type is reported with the record's context and rethrown. The stored
      // record stays and its definition stays null, so the caller has to clear the tables.
      try {
        s.defs_[i] = std::make_shared<IPPXMLRef>(i);
      } catch (const std::invalid_argument&) {
        rec.ReportUnknown(u"parTy", type, L"value type");
        throw;
      }
    }
  });
}

const GroupTable& Groups() { return State().groups_; }
const GroupSubTable& GroupSubs() { return State().groupSubs_; }
const RemTable& Rems() { return State().rems_; }
const ParTable& Params() { return State().params_; }

const GroupRec& GroupAt(std::size_t pos) { return State().groups_.At(pos); }
const GroupSubRec& GroupSubAt(std::size_t pos) { return State().groupSubs_.At(pos); }
std::size_t GroupSubPosition(const std::wstring& key) { return State().groupSubs_.PositionOf(key); }
const RemRec& RemAt(std::size_t pos) { return State().rems_.At(pos); }
std::size_t RemPosition(const std::wstring& key) { return State().rems_.PositionOf(key); }
const ParRec& ParRecordAt(std::size_t pos) { return State().params_.At(pos); }
std::size_t ParPosition(const std::wstring& key) { return State().params_.PositionOf(key); }

// std::out_of_range for a position outside the table; the pointer is shared, not copied.
std::shared_ptr<InstrParPure> ParDef(std::size_t pos) { return State().defs_.at(pos); }
std::shared_ptr<InstrParPure> ParDef(const std::wstring& key) { return ParDef(ParPosition(key)); }

// Non-null only for definitions built by this catalogue; any other InstrParPure gives null.
const ParRec* ParRecordOf(const InstrParPure& def) {
  const auto* ref = dynamic_cast<const IPPXMLRef*>(&def);
  return ref != nullptr ? &ref->Record() : nullptr;
}

}  // namespace Velmara
