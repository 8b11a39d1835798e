/*
 * Loads the instrument models, their parameter links, the alarms and the model-to-alarm links into
 * one process-wide state, and answers lookups by model position or code. LoadInstrs resets
 * everything and sizes the per-model lists; the two link loaders then append positions to those
 * lists, so they must run after it. Parameters must already be loaded, because parameter links are
 * resolved against the parameter table. Instr_XML objects answer from this state through their
 * stored position.
 */
#include "catalogue/InstrTables.hpp"

#include "base/LockedLog.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/Instr_XML.hpp"
#include "catalogue/ParamTables.hpp"
#include "catalogue/RecordReader.hpp"
#include "catalogue/WideNumber.hpp"

namespace Velmara {
namespace {

// instrs_, objects_, codes_, params_ and alarmLists_ are all indexed by the same model position.
struct InstrState {
  InstrTable instrs_;
  std::vector<std::shared_ptr<Instr_XML>> objects_;  // by model position
  std::vector<std::wstring> codes_;
  std::vector<std::vector<std::size_t>> params_;  // parameter positions per model
  AlarmTable alarms_;
  std::vector<std::vector<std::size_t>> alarmLists_;  // alarm positions per model
};

// Function-local static, built on first use.
InstrState& State() {
  static InstrState state;
  return state;
}

}  // namespace

void ClearInstrTables() {
  InstrState& s = State();
  s.instrs_.Clear();
  s.objects_.clear();
  s.codes_.clear();
  s.params_.clear();
  s.alarms_.Clear();
  s.alarmLists_.clear();
}

// Clears every instrument and alarm list first, so any earlier links are dropped along with the
// models.
bool LoadInstrs(const std::filesystem::path& folder, bool verbose) {
  InstrState& s = State();
  ClearInstrTables();
  return ForEachRecord(folder, "chkInstr.xml", u"instrument", [&](std::size_t count, auto reader) {
    // The per-model lists are sized here so the link loaders can index them by the model positions
    // that Ref returns.
    s.instrs_.Resize(count);
    s.objects_.resize(count);
    s.codes_.resize(count);
    s.params_.assign(count, {});
    s.alarmLists_.assign(count, {});
    if (verbose) ActivityLog() << L"\nInstruments: " << count;
    for (std::size_t i = 0; i < count; ++i) {
      const RecordReader rec = reader(i);
      InstrRec instr;
      instr.code_ = rec.Text(u"instrId");
      instr.alarmDefault_ = rec.Token(u"alarmDefault");
      rec.Require(u"doc");
      instr.s_ = rec.Text(u"s");
      instr.ver_ = rec.Text(u"ver");
      instr.rev_ = WtoI(rec.Text(u"rev"));
      if (verbose)
        ActivityLog() << L"\n  " << instr.code_ << L" " << instr.s_ << L" " << instr.ver_;
      s.codes_[i] = instr.code_;
      // Copied because `instr` is moved into Store in the next line.
      const std::wstring code = instr.code_;
      // A repeated model code is not fatal here; the table keeps the first position and records
      // the key, and the start-up sequence reports it afterwards.
      s.instrs_.Store(i, code, std::move(instr));
      s.objects_[i] = std::make_shared<Instr_XML>(i);
    }
  });
}

// Appends each linked parameter position to its model's list in file order; that order is the link
// order that Instr_XML::Params returns.
bool LoadInstrParLinks(const std::filesystem::path& folder, bool verbose) {
  InstrState& s = State();
  return ForEachRecord(folder, "chkInstrPar.xml", u"instrParRef",
                       [&](std::size_t count, auto reader) {
                         if (verbose) ActivityLog() << L"\nInstrument parameters: " << count;
                         for (std::size_t i = 0; i < count; ++i) {
                           const RecordReader rec = reader(i);
                           const std::size_t par = rec.Ref(Params(), u"parRef");
                           const std::size_t instr = rec.Ref(s.instrs_, u"instrRef");
                           s.params_.at(instr).push_back(par);
                         }
                       });
}

// Clears only the alarm table; the per-model alarm lists were sized by LoadInstrs.
bool LoadAlarms(const std::filesystem::path& folder, bool verbose) {
  InstrState& s = State();
  s.alarms_.Clear();
  return ForEachRecord(folder, "chkAlarm.xml", u"alarm", [&](std::size_t count, auto reader) {
    s.alarms_.Resize(count);
    if (verbose) ActivityLog() << L"\nAlarms: " << count;
    for (std::size_t i = 0; i < count; ++i) {
      const RecordReader rec = reader(i);
      AlarmRec alarm;
      alarm.id_ = rec.Text(u"alId");
      alarm.text_ = rec.Token(u"alText");
      const std::wstring key = alarm.id_;
      // Unlike the other tables, a repeated alarm key stops loading at once.
      if (!s.alarms_.Store(i, key, std::move(alarm))) {
        rec.Report(L"alarm key '" + key + L"' repeated");
        throw AlBadRef();
      }
    }
  });
}

// The index of a link within its model's list becomes the alarm code; for example, a model's third
// link answers code 2 in AlarmText.
bool LoadInstrAlLinks(const std::filesystem::path& folder, bool verbose) {
  InstrState& s = State();
  return ForEachRecord(folder, "chkInstrAl.xml", u"instrAlRef",
                       [&](std::size_t count, auto reader) {
                         if (verbose) ActivityLog() << L"\nInstrument alarms: " << count;
                         for (std::size_t i = 0; i < count; ++i) {
                           const RecordReader rec = reader(i);
                           const std::size_t alarm = rec.Ref(s.alarms_, u"alRef");
                           const std::size_t instr = rec.Ref(s.instrs_, u"instrRef");
                           s.alarmLists_.at(instr).push_back(alarm);
                         }
                       });
}

// && stops at the first loader that returns false, so later files are not read.
bool LoadInstruments(const std::filesystem::path& folder, bool verbose) {
  return LoadInstrs(folder, verbose) && LoadInstrParLinks(folder, verbose) &&
         LoadAlarms(folder, verbose) && LoadInstrAlLinks(folder, verbose);
}

const InstrTable& Instrs() { return State().instrs_; }
const AlarmTable& Alarms() { return State().alarms_; }

// PositionOf throws InstrBadRef for an unknown code before objects_ is touched.
std::shared_ptr<Instr> InstrByCode(const std::wstring& code) {
  return State().objects_.at(InstrPosition(code));
}
std::size_t InstrPosition(const std::wstring& code) { return State().instrs_.PositionOf(code); }
const std::vector<std::wstring>& InstrCodes() { return State().codes_; }
const InstrRec& InstrAt(std::size_t pos) { return State().instrs_.At(pos); }
const std::vector<std::size_t>& InstrParPositions(std::size_t pos) {
  return State().params_.at(pos);
}
const std::vector<std::size_t>& InstrAlarmPositions(std::size_t pos) {
  return State().alarmLists_.at(pos);
}
const AlarmRec& AlarmAt(std::size_t pos) { return State().alarms_.At(pos); }

std::wstring Instr_XML::Code() const { return InstrAt(pos_).code_; }

// The list is new on each call, but its entries are the shared definitions held by ParamTables.
ParList Instr_XML::Params() const {
  ParList list;
  for (const std::size_t par : InstrParPositions(pos_)) list.push_back(ParDef(par));
  return list;
}

// With three linked alarms, codes 0 to 2 give the linked texts, while -1 or 3 give the model's
// default alarm text.
std::wstring Instr_XML::AlarmText(std::int32_t code) const {
  const auto& alarms = InstrAlarmPositions(pos_);
  // The negative test comes first so that the cast to size_t cannot turn -1 into a huge index.
  if (code < 0 || static_cast<std::size_t>(code) >= alarms.size())
    return TextAt(InstrAt(pos_).alarmDefault_);
  return TextAt(AlarmAt(alarms[static_cast<std::size_t>(code)]).text_);
}

}  // namespace Velmara
