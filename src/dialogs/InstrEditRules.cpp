/*
 * Carries the Edit Instrument dialog's data both ways. A node's options, state and option lists
 * are gathered into an InstrEditCopy, and ShowInstrEdit turns that copy into control texts, checks
 * and times. AcceptInstrEdit reads the controls back through a Reader that checks each number, and
 * ApplyEdit writes an accepted copy into the node. InstrEditFields is the control table, and it
 * also supplies the labels that error messages quote. AcceptInstrEdit works on local copies and
 * writes them back only when every field reads, so a refused OK leaves the dialog's copy whole.
 */
#include "dialogs/InstrEditRules.hpp"

#include <cmath>
#include <sstream>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "dialogs/WholeNumber.hpp"
#include "network/TaskRange.hpp"
#include "values/ValueText.hpp"

namespace Velmara {

using namespace EditId;

// Some controls share one label: each readings/settings pair, and the copy-from heading with its
// field. The vector is built once, on the first call.
const std::vector<InstrEditField>& InstrEditFields() {
  using K = EditFieldKind;
  static const std::vector<InstrEditField> fields = {
      {kNumber, K::ReadOnly, &CTW_ID_EDINSTR_INSTR_NR},
      {kName, K::Text, &CTW_ID_EDINSTR_NAME},
      {kActive, K::Check, &CTW_ID_INSTR_EDIT_ACTIVE},
      {kCopyLabel, K::Heading, &CTW_ID_INSTR_EDIT_COPY_ADV_FROM},
      {kCopyFrom, K::Integer, &CTW_ID_INSTR_EDIT_COPY_ADV_FROM},
      {kReadCaption, K::Heading, &CTW_ID_INSTR_EDIT_READ_CAPTION},
      {kSetCaption, K::Heading, &CTW_ID_INSTR_EDIT_SET_CAPTION},
      {kXr, K::Check, &CTW_ID_INSTR_EDIT_READ_ACTIVE},
      {kYr, K::Check, &CTW_ID_INSTR_EDIT_READ_ACTIVE},
      {kXt, K::Check, &CTW_ID_INSTR_EDIT_READ_ST_UP},
      {kYt, K::Check, &CTW_ID_INSTR_EDIT_READ_ST_UP},
      {kXs, K::Interval, &CTW_ID_EDINSTR_READ_INT},
      {kYs, K::Interval, &CTW_ID_EDINSTR_READ_INT},
      {kXn, K::Time, &CTW_ID_EDINSTR_READ_NEXT},
      {kYn, K::Time, &CTW_ID_EDINSTR_READ_NEXT},
      {kGr, K::Check, &CTW_ID_INSTR_EDIT_REG_ACTIVE},
      {kHr, K::Check, &CTW_ID_INSTR_EDIT_REG_ACTIVE},
      {kGt, K::Check, &CTW_ID_INSTR_EDIT_REG_ST_UP},
      {kHt, K::Check, &CTW_ID_INSTR_EDIT_REG_ST_UP},
      {kGs, K::Interval, &CTW_ID_EDINSTR_REG_INT},
      {kHs, K::Interval, &CTW_ID_EDINSTR_REG_INT},
      {kGn, K::Time, &CTW_ID_EDINSTR_REG_NEXT},
      {kHn, K::Time, &CTW_ID_EDINSTR_REG_NEXT},
      {kVr, K::Check, &CTW_ID_INSTR_EDIT_RV_ACTIVE},
      {kVs, K::Interval, &CTW_ID_EDINSTR_UPD_INT},
      {kVn, K::Time, &CTW_ID_EDINSTR_UPD_NEXT},
      {kPr, K::Check, &CTW_ID_INSTR_EDIT_RP_ACTIVE},
      {kPs, K::Days, &CTW_ID_EDINSTR_PRINT_INT},
      {kPn, K::Time, &CTW_ID_EDINSTR_PRINT_NEXT},
      {kLostLink, K::Interval, &CTW_ID_EDINSTR_LOST_LINK_TO},
      {kLinkAlarm, K::Check, &CTW_ID_INSTR_EDIT_NOL_ACTIVE},
      {kDefault, K::Button, &CTW_Default},
      {kMore, K::Button, &CTW_ID_INSTR_EDIT_MORE},
      {kOk, K::Button, &CTW_OK},
      {kCancel, K::Button, &CTW_Cancel},
  };
  return fields;
}

InstrEditCopy CopyForEdit(const Node& node) {
  return {node.Opt(), node.St(), OptionListsOf(node)};
}

void ApplyEdit(Node& node, const InstrEditCopy& copy) {
  node.SetOpt(copy.opt_);
  NodeSt& st = node.St();
  st.xn_.store(copy.st_.xn_.load());
  st.yn_.store(copy.st_.yn_.load());
  st.gn_.store(copy.st_.gn_.load());
  st.hn_.store(copy.st_.hn_.load());
  st.pn_.store(copy.st_.pn_.load());
  st.vn_.store(copy.st_.vn_.load());
  StoreOptionLists(node, copy.lists_);
}

// Uses default stream formatting with six significant digits, so 129600 s shows as 1.5 and 100000
// s as 1.15741. DaysTextToSeconds reads 1.15741 back as floor(100000.224 + 0.1) = 100000.
std::wstring SecondsToDaysText(long seconds) {
  std::wostringstream out;
  out << static_cast<double>(seconds) / 86400.0;
  return out.str();
}

namespace {

std::wstring Quoted(const std::wstring& s) { return L"\"" + s + L"\""; }

// The first table entry with the id gives the label, so two controls that share a label are named
// alike; an id missing from the table is shown as its number.
std::wstring LabelOf(int id) {
  for (const auto& f : InstrEditFields())
    if (f.id_ == id) return Translate(*f.label_);
  return std::to_wstring(id);
}

// One field's reading, or the reason it is refused.
struct Reader {
  const DialogValues& values_;
  bool dayForm_;
  std::optional<DialogError> error_;

  // Only the first refusal is kept, so the message names the earliest failing field in the order
  // AcceptInstrEdit reads them; later calls still run but change nothing.
  void Fail(int id, std::wstring message) {
    if (!error_) error_ = DialogError{id, Quoted(LabelOf(id)) + L": " + std::move(message)};
  }

  // A task interval needs at least one second; the lost link time-out may be 0 (at once).
  long Interval(int id, long current, bool task) {
    const std::wstring& text = values_.Text(id);
    std::optional<long long> seconds;
    if (dayForm_) {
      seconds = ParseDhmsTotal(text);  // beyond the day form's cap it is refused, not cut
    } else {
      seconds = ReadWholeNumber<long long>(text);
    }
    // On a refusal the old value is returned so the caller's field stays defined; it is never
    // stored, because AcceptInstrEdit drops the whole reading once an error is set.
    if (!seconds) {
      Fail(id, Translate(dayForm_ ? CTW_Edit_Not_Dhms : CTW_Edit_Not_Seconds) + L" " + Quoted(text));
      return current;
    }
    return Checked(id, text, *seconds, current, task);
  }

  long Days(int id, long current) {
    const std::wstring& text = values_.Text(id);
    const auto seconds = DaysTextToSeconds(text);
    if (!seconds) {
      Fail(id, Translate(CTW_Edit_Not_Days) + L" " + Quoted(text));
      return current;
    }
    // The print interval always counts as a task interval, so 0 days is refused like any zero task
    // interval.
    return Checked(id, text, *seconds, current, true);
  }

  // The network layer's ranges, which a document load enforces: what is accepted here
  // always loads back.
  long Checked(int id, const std::wstring& text, long long seconds, long current, bool task) {
    // Zero is tested before the range so that a task gets its own message; the range message then
    // names 1 as the lower end for tasks and the shared minimum otherwise.
    if (task && seconds == 0) {
      Fail(id, Translate(CTW_Edit_Interval_Zero));
      return current;
    }
    if (seconds < kMinIntervalSeconds || seconds > kMaxIntervalSeconds) {
      Fail(id, Quoted(text) + L" " + Translate(CTW_Edit_Outside_Range) + L" " +
                   std::to_wstring(task ? 1 : kMinIntervalSeconds) + L" - " +
                   std::to_wstring(kMaxIntervalSeconds) + L" s");
      return current;
    }
    return static_cast<long>(seconds);
  }

  // Times arrive as seconds from the date-time editor, so only the range check can fail.
  long Time(int id, long current) {
    const long long t = values_.Time(id);
    if (t < kMinDueTime || t > kMaxDueTime) {
      Fail(id, Translate(CTW_Edit_Time_Outside) + L" 1970-01-01 00:00:00 - 9999-12-31 23:59:59 UTC");
      return current;
    }
    return static_cast<long>(t);
  }
};

}  // namespace

std::optional<long long> DaysTextToSeconds(const std::wstring& text) {
  const auto days = ReadWholeNumber<double>(text);
  // The text must read as one whole number and be finite. Adding 0.1 before flooring lets a
  // product that falls just short of a whole second still count it: 8639.9999999 + 0.1 floors to
  // 8640.
  if (!days || !std::isfinite(*days)) return std::nullopt;
  // Far beyond every accepted interval, far inside long long.
  const double seconds = std::floor(*days * 86400.0 + 0.1);
  if (seconds > 1e15) return static_cast<long long>(1e15);
  if (seconds < -1e15) return static_cast<long long>(-1e15);
  return static_cast<long long>(seconds);
}

DialogValues ShowInstrEdit(int address, const InstrEditCopy& copy, bool dayForm) {
  const NodeOpt& o = copy.opt_;
  const NodeSt& s = copy.st_;
  // Intervals show as plain seconds, or through SecondsToDhms in day form. The print interval is
  // always shown in days, so 604800 s shows as 7.
  auto interval = [&](long v) { return dayForm ? SecondsToDhms(v) : std::to_wstring(v); };
  DialogValues v;
  v.texts_ = {{kNumber, std::to_wstring(address)},
              {kName, o.nm_},
              {kCopyFrom, std::to_wstring(o.cpyAdvFrm_)},
              {kXs, interval(o.xs_)},
              {kYs, interval(o.ys_)},
              {kGs, interval(o.gs_)},
              {kHs, interval(o.hs_)},
              {kVs, interval(o.vs_)},
              {kPs, SecondsToDaysText(o.ps_)},
              {kLostLink, interval(o.lostLinkDelay_)}};
  v.checks_ = {{kActive, o.act_}, {kXr, o.xr_}, {kYr, o.yr_}, {kXt, o.xt_},
               {kYt, o.yt_},      {kGr, o.gr_}, {kHr, o.hr_}, {kGt, o.gt_},
               {kHt, o.ht_},      {kVr, o.vr_}, {kPr, o.pr_}, {kLinkAlarm, o.actOnLinkAlarm_}};
  v.times_ = {{kXn, s.xn_.load()}, {kYn, s.yn_.load()}, {kGn, s.gn_.load()},
              {kHn, s.hn_.load()}, {kVn, s.vn_.load()}, {kPn, s.pn_.load()}};
  return v;
}

std::optional<DialogError> AcceptInstrEdit(const DialogValues& values, bool dayForm,
                                           InstrEditCopy& copy) {
  Reader r{values, dayForm, std::nullopt};
  NodeOpt o = copy.opt_;
  o.nm_ = values.Text(kName);
  o.act_ = values.Check(kActive);
  // A copy-from text that does not read is reported with the plain integer message and no field
  // label, and the old number stays in o.
  if (const auto from = ReadWholeNumber<int>(values.Text(kCopyFrom)))
    o.cpyAdvFrm_ = *from;
  else if (!r.error_)
    r.error_ = DialogError{kCopyFrom, IntegerMessage()};
  o.xr_ = values.Check(kXr);
  o.yr_ = values.Check(kYr);
  o.xt_ = values.Check(kXt);
  o.yt_ = values.Check(kYt);
  o.gr_ = values.Check(kGr);
  o.hr_ = values.Check(kHr);
  o.gt_ = values.Check(kGt);
  o.ht_ = values.Check(kHt);
  o.vr_ = values.Check(kVr);
  o.pr_ = values.Check(kPr);
  o.actOnLinkAlarm_ = values.Check(kLinkAlarm);
  // Fields are read in this order, and the first refused one decides the message. Only the lost
  // link time-out passes task = false, so it alone may be 0.
  o.xs_ = r.Interval(kXs, o.xs_, true);
  o.ys_ = r.Interval(kYs, o.ys_, true);
  o.gs_ = r.Interval(kGs, o.gs_, true);
  o.hs_ = r.Interval(kHs, o.hs_, true);
  o.vs_ = r.Interval(kVs, o.vs_, true);
  o.ps_ = r.Days(kPs, o.ps_);
  o.lostLinkDelay_ = r.Interval(kLostLink, o.lostLinkDelay_, false);
  NodeSt s = copy.st_;
  s.xn_.store(r.Time(kXn, s.xn_.load()));
  s.yn_.store(r.Time(kYn, s.yn_.load()));
  s.gn_.store(r.Time(kGn, s.gn_.load()));
  s.hn_.store(r.Time(kHn, s.hn_.load()));
  s.vn_.store(r.Time(kVn, s.vn_.load()));
  s.pn_.store(r.Time(kPn, s.pn_.load()));
  // Nothing is written back on a refusal, so a second OK starts again from the same copy.
  if (r.error_) return r.error_;
  copy.opt_ = o;
  copy.st_ = s;
  return std::nullopt;
}

void InstrEditDefault(InstrEditCopy& copy, const std::wstring& typedName) {
  copy.opt_ = NodeOpt{};
  copy.opt_.nm_ = typedName;
  copy.st_ = NodeSt{};
}

}  // namespace Velmara
