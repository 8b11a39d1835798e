/*
 * Tracks a graphic view's period and pending work. OnSignal and PrintingEnded only set flags, and
 * PrepareDraw consumes them at the next draw in the order shift, reload, restyle, so one call can
 * cascade through all three.
 */
#include "views/GraphViewState.hpp"

#include <algorithm>

#include "base/Assert.hpp"
#include "network/InstrNetOpt.hpp"

namespace Velmara {

namespace {

constexpr long kPlotHistorySeconds = 86400;

}  // namespace

GraphViewState::GraphViewState(const GraphViewInfo& info)
    : address_(info.address_),
      from_(info.from_),
      to_(info.to_),
      periodic_(info.periodic_),
      printOnly_(info.printOnly_) {
  VL_ASSERT(from_ <= to_, "!from_<=to_");
}

bool GraphViewState::SetBusy(bool busy) {
  const bool was = busy_;
  busy_ = busy;
  // Returning the old state lets a caller tell whether it entered a section that was already busy.
  return was;
}

GraphViewState::Prepare GraphViewState::PrepareDraw(bool printing, bool resized, std::time_t now) {
  Prepare p;
  if (shiftRequested_) {
    shiftRequested_ = false;
    reloadNeeded_ = true;
    // E.g. a period from 1000 to 87400 with now at 90000 becomes 3600 to 90000.
    const long length = to_ - from_;
    to_ = static_cast<long>(now);
    from_ = to_ - length;
  }
  if (reloadNeeded_) {
    reloadNeeded_ = false;
    restyleNeeded_ = true;
    p.rebuild_ = true;
  }
  if (restyleNeeded_ || printing || resized) {
    restyleNeeded_ = false;
    p.restyle_ = true;
  }
  return p;
}

void GraphViewState::PrintingEnded() {
  busy_ = false;
  restyleNeeded_ = true;
}

GraphViewState::Reaction GraphViewState::OnSignal(int address, DocSignal signal) {
  Reaction r;
  // Address 0 reaches every view.
  if (printOnly_ || busy_ || (address != 0 && address != address_)) return r;
  switch (signal) {
    case DocSignal::Tick:
      r.plotUpdateStep_ = periodic_;
      break;
    case DocSignal::PlotUpdate:
      if (periodic_) {
        shiftRequested_ = true;
        r.redraw_ = true;
      }
      break;
    case DocSignal::Language:
      r.retitle_ = true;
      restyleNeeded_ = true;
      // A language change also needs everything an edit does: the status cleared, the history
      // reloaded and a redraw.
      [[fallthrough]];
    case DocSignal::Edited:
      r.clearStatus_ = true;
      reloadNeeded_ = true;
      r.redraw_ = true;
      break;
    case DocSignal::Removed:
      r.close_ = true;
      break;
    case DocSignal::RxSwitched:
    case DocSignal::UserLogin:
    case DocSignal::SupervisorLogin:
      r.clearStatus_ = true;
      break;
    case DocSignal::GraphicOption:
      restyleNeeded_ = true;
      r.redraw_ = true;
      break;
    default:
      break;
  }
  return r;
}

GraphViewInfo PlotHistoryAtOpen(int address, std::time_t now) {
  const long end = static_cast<long>(now);
  // E.g. now at 50000 gives 0 to 50000 instead of a negative start; the view follows the present
  // and is not print-only.
  return {address, std::max(0L, end - kPlotHistorySeconds), end, true, false};
}

}  // namespace Velmara
