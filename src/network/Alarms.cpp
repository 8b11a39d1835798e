/*
 * Does the network's per-tick work through a Ticker built anew for each NetworkTick. It first
 * publishes a link summary for the watchdog. When reception is on, it raises instrument alarms; it
 * always checks the blackout; it raises lost-link alarms when reception is on and no blackout is
 * up; and it prints plots when reception is on. State between ticks lives in the shared NetCommSt
 * and in each node's NodeSt. The instrument and lost-link passes each send at most one report per
 * tick. PlotUpdateStep does the same due-check for a single node's plot update.
 */
#include "network/Alarms.hpp"

#include <boost/any.hpp>

#include <algorithm>

#include "network/InstrNetOpt.hpp"
#include "network/Scheduler.hpp"
#include "network/Scripts.hpp"

namespace Velmara {

namespace {

// LS_to_check and LS_yes_link count as working; every other link state counts as failing.
bool LinkFailing(InstrLink link) { return link != LS_to_check && link != LS_yes_link; }

class Ticker {
 public:
  Ticker(const CommContext& ctx, std::time_t now)
      : ctx_(ctx), net_(*ctx.net_), st_(net_.CommSt()), now_(now), folder_(ctx.folder_ ? ctx.folder_() : ".") {}

  void Run() {
    PublishForWatchdog();
    const bool rx = net_.RxEn();
    if (rx) InstrumentAlarms();
    const bool blackout = Blackout();
    if (rx && !blackout) LostLinks();
    if (rx) PlotPrint();
  }

 private:
  // The network's alarm hook, when set, replaces the alarm script; either way the call carries
  // this tick's folder.
  void Send(AlarmCall call) {
    call.folder = folder_;
    if (st_.sendAlarm_)
      st_.sendAlarm_(call);
    else
      SendAlarm(call);
  }

  // The watchdog never walks the map: it reads this summary.
  void PublishForWatchdog() {
    // Counts only act_ nodes, unlike Blackout, which also needs xr_; with no active node
    // allFailing_ stays false.
    std::size_t active = 0;
    bool anyAlive = false;
    for (const auto& [address, node] : net_.Map()) {
      if (!node.Opt().act_) continue;
      ++active;
      anyAlive = anyAlive || !LinkFailing(node.St().link_);
    }
    st_.allFailing_.store(active > 0 && !anyAlive);
    st_.intNetAlarm_.store(net_.Options().intNetAlarm_);
  }

  // At most one report per tick, the first node in address order whose code changed. The
  // end of an alarm reports the code that ended.
  void InstrumentAlarms() {
    for (auto& [address, node] : net_.Map()) {
      // Nodes without a live link keep their stored code, so a change made while the link was down
      // is reported once the link is back.
      if (node.St().link_ != LS_yes_link) continue;
      const int code = AlarmCodeOf(node);
      NodeSt& st = node.St();
      if (code == st.alarmCode_) continue;
      // Code 0→5 raises 5, 5→0 ends 5, and 5→7 raises 7 with no end reported for 5.
      const int reported = code != 0 ? code : st.alarmCode_;
      Send({code != 0, AT_instrument, address, node.Opt().nm_, reported, node.Type().AlarmText(reported), {}});
      st.alarmCode_ = code;
      return;
    }
  }

  // Every polled active instrument failing, held for intNetAlarm_ seconds.
  bool Blackout() {
    const NetOptions o = net_.Options();
    bool any = false;
    bool allFailing = true;
    for (const auto& [address, node] : net_.Map()) {
      if (!node.Opt().act_ || !node.Opt().xr_) continue;
      any = true;
      allFailing = allFailing && LinkFailing(node.St().link_);
    }
    const bool condition = o.onNetAlarm_ && any && allFailing;
    bool result = false;
    if (!condition) {
      st_.blackoutTimer_ = 0;
    } else {
      // The deadline is armed on the first failing tick: now 1000 and intNetAlarm_ 60 give 1060,
      // and the timer is cleared as soon as the condition breaks.
      if (st_.blackoutTimer_ == 0) st_.blackoutTimer_ = now_ + o.intNetAlarm_;
      result = now_ >= st_.blackoutTimer_;
    }
    // Only a change of result sends a raise or an end, so a lasting blackout is reported once.
    if (o.onNetAlarm_ && result != st_.blackoutRaised_) {
      Send({result, AT_blackout, 0, L"", 0, L"", {}});
      st_.blackoutRaised_ = result;
    }
    return o.onNetAlarm_ && result;
  }

  void LostLinks() {
    for (auto& [address, node] : net_.Map()) {
      NodeSt& st = node.St();
      // LS_to_check is not a lost link; the flag flips before sending, and nodes without
      // actOnLinkAlarm_ never report.
      const bool active = st.link_ == LS_no_link || st.link_ == LS_lost_link;
      if (!node.Opt().actOnLinkAlarm_ || active == st.linkAlarmRaised_) continue;
      st.linkAlarmRaised_ = active;
      const int code = AlarmCodeOf(node);
      Send({active, AT_lost_link, address, node.Opt().nm_, code, node.Type().AlarmText(code), {}});
      return;
    }
  }

  void PlotPrint() {
    for (auto& [address, node] : net_.Map()) {
      const NodeOpt& o = node.Opt();
      std::atomic<long>& pn = node.St().pn_;
      if (!DueNow(o.act_, o.pr_, o.ps_, pn.load(), now_)) continue;
      const long next = Advance(pn.load(), o.ps_, now_);
      pn.store(next);
      if (st_.markModified_) st_.markModified_();
      // The printed span ends one interval before next: next 7200 and ps_ 3600 give 0 to 3600, and
      // the start is clamped to 0.
      if (st_.printPlot_) st_.printPlot_(address, std::max(0L, next - 2 * o.ps_), next - o.ps_);
      if (ctx_.conn_.emit_) ctx_.conn_.emit_(address, DocSignal::PlotPrinted);
    }
  }

  const CommContext& ctx_;
  InstrNetOpt& net_;
  NetCommSt& st_;
  std::time_t now_;
  std::filesystem::path folder_;
};

}  // namespace

// Walks up to the shorter of the parameter and value lists, skipping non-alarm parameters and
// empty values. The number is truncated, so 3.7 gives 3, and a value that fails to convert is
// passed over.
int AlarmCodeOf(const Node& node) {
  const ParList& params = node.Params();
  const InstrPars values = node.Values();
  for (std::size_t i = 0; i < params.size() && i < values.size(); ++i) {
    if (!params[i]->IsAl() || values[i].empty()) continue;
    try {
      const int code = static_cast<int>(params[i]->Range()->ToDouble(values[i]));
      if (code != 0) return code;
    } catch (const boost::bad_any_cast&) {
      // A value of another type is no alarm code.
    }
  }
  return 0;
}

void NetworkTick(const CommContext& ctx, std::time_t now) {
  // Finished scripts are reaped even when there is no network.
  ReapScripts();
  if (ctx.net_ == nullptr) return;
  Ticker(ctx, now).Run();
}

bool PlotUpdateStep(const CommContext& ctx, int address, std::time_t now) {
  // Returns false without a network, with reception off, or for an address not in the map.
  if (ctx.net_ == nullptr || !ctx.net_->RxEn() || !ctx.net_->Map().IsPresent(address)) return false;
  Node& node = ctx.net_->Map().GetPresent(address);
  const NodeOpt& o = node.Opt();
  std::atomic<long>& vn = node.St().vn_;
  if (!DueNow(o.act_, o.vr_, o.vs_, vn.load(), now)) return false;
  vn.store(Advance(vn.load(), o.vs_, now));
  if (ctx.net_->CommSt().markModified_) ctx.net_->CommSt().markModified_();
  // Emitted with address 0 whichever node advanced.
  if (ctx.conn_.emit_) ctx.conn_.emit_(0, DocSignal::PlotUpdate);
  return true;
}

}  // namespace Velmara
