/*
 * Checks GraphViewState, which holds a graph view's period and decides, without drawing, what
 * document signals and draw requests require. The possible outcomes are a redraw, rebuild,
 * restyle, reload or close. OnSignal returns a Reaction and records pending work. PrepareDraw
 * takes whether the draw is for printing, whether the window was resized and the current time,
 * then applies that work and reports rebuild and restyle. A busy view and a print-only view make
 * every signal in the table do nothing.
 */
#include "views/GraphViewState.hpp"

#include <gtest/gtest.h>

#include "LogCapture.hpp"
#include "TestCatalogue.hpp"
#include "network/InstrNetOpt.hpp"
#include "base/Assert.hpp"
#include "base/LockedLog.hpp"

namespace VL = Velmara;
using Signal = VL::DocSignal;

namespace {

constexpr long kWeek = 7 * 86400;
// A fixed current time for PrepareDraw, so a moved period can be checked exactly.
constexpr long kT = 1299225903;

// A view of address 7 over one week starting at 1000, either periodic or fixed.
VL::GraphViewState View(bool periodic, bool printOnly = false) {
  return VL::GraphViewState({7, 1000, 1000 + kWeek, periodic, printOnly});
}

}  // namespace

TEST(GraphViewState, APeriodEndingBeforeItStartsIsAnAssertionFailure) {
  const Velmara::Test::LogCapture errors(VL::ErrorLog());

  // A period from 2000 back to 1000 throws AssertionFailure and writes the failed condition to the
  // error log. An empty period, with from equal to to, is accepted.
  EXPECT_THROW(VL::GraphViewState({7, 2000, 1000, false, false}), VL::AssertionFailure);
  EXPECT_NO_THROW(VL::GraphViewState({7, 1000, 1000, false, false}));
  EXPECT_NE(errors.Text().find("!from_<=to_"), std::string::npos);
}

TEST(GraphViewState, PlotUpdateMovesAPeriodicViewsPeriodToEndNow) {
  VL::GraphViewState view = View(true);
  view.PrepareDraw(false, false, 5);  // the first draw builds the plot

  const VL::GraphViewState::Reaction r = view.OnSignal(0, Signal::PlotUpdate);
  // The update is applied here: the period keeps its week length and ends at the time passed in,
  // so it runs from kT - kWeek to kT.
  const VL::GraphViewState::Prepare p = view.PrepareDraw(false, false, kT);

  EXPECT_TRUE(r.redraw_);
  EXPECT_TRUE(p.rebuild_);
  EXPECT_TRUE(p.restyle_);
  EXPECT_EQ(view.To(), kT);
  EXPECT_EQ(view.From(), kT - kWeek);
  // The shift requested by PlotUpdate is used up by this draw.
  EXPECT_FALSE(view.ShiftRequested());
}

TEST(GraphViewState, PlotUpdateLeavesAFixedPeriodAlone) {
  VL::GraphViewState view = View(false);
  view.PrepareDraw(false, false, 5);

  const VL::GraphViewState::Reaction r = view.OnSignal(0, Signal::PlotUpdate);
  const VL::GraphViewState::Prepare p = view.PrepareDraw(false, false, kT);

  EXPECT_FALSE(r.redraw_);
  EXPECT_FALSE(p.rebuild_);
  EXPECT_EQ(view.From(), 1000);
  EXPECT_EQ(view.To(), 1000 + kWeek);
}

TEST(GraphViewState, SignalsReachOnlyTheirViewWhenItIsIdle) {
  struct Case {
    const char* what;
    bool periodic, printOnly, busy;
    int address;
    Signal signal;
    bool step, redraw, clear, retitle, close, reload, restyle;
  };
  // Only Tick on a periodic view asks for a plot update step. Removed closes the view only for its
  // own address 7, while RxOk at that address does nothing. Edited and Language need a reload, and
  // Language and GraphicOption need a restyle. Busy and print-only views ignore even their own
  // removal.
  const Case cases[] = {
      {"tick, periodic", true, false, false, 0, Signal::Tick, true, false, false, false, false, false, false},
      {"tick, fixed period", false, false, false, 0, Signal::Tick, false, false, false, false, false, false, false},
      {"edited", false, false, false, 7, Signal::Edited, false, true, true, false, false, true, false},
      {"language", false, false, false, 0, Signal::Language, false, true, true, true, false, true, true},
      {"removed, own address", false, false, false, 7, Signal::Removed, false, false, false, false, true, false, false},
      {"removed, other address", false, false, false, 8, Signal::Removed, false, false, false, false, false, false, false},
      {"rx switched", false, false, false, 0, Signal::RxSwitched, false, false, true, false, false, false, false},
      {"supervisor login", false, false, false, 0, Signal::SupervisorLogin, false, false, true, false, false, false, false},
      {"graph option", false, false, false, 0, Signal::GraphicOption, false, true, false, false, false, false, true},
      {"readings", false, false, false, 7, Signal::RxOk, false, false, false, false, false, false, false},
      {"busy", false, false, true, 7, Signal::Removed, false, false, false, false, false, false, false},
      {"print only", true, true, false, 7, Signal::Removed, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VL::GraphViewState view = View(c.periodic, c.printOnly);
    // Each view is drawn once first, so only the signal can leave later work pending.
    view.PrepareDraw(false, false, kT);
    view.SetBusy(c.busy);

    const VL::GraphViewState::Reaction r = view.OnSignal(c.address, c.signal);

    EXPECT_EQ(r.plotUpdateStep_, c.step);
    EXPECT_EQ(r.redraw_, c.redraw);
    EXPECT_EQ(r.clearStatus_, c.clear);
    EXPECT_EQ(r.retitle_, c.retitle);
    EXPECT_EQ(r.close_, c.close);
    EXPECT_EQ(view.ReloadNeeded(), c.reload);
    EXPECT_EQ(view.RestyleNeeded(), c.restyle);
  }
}

TEST(GraphViewState, DrawsRebuildOnceAndRestyleForPrintingResizesAndBackToScreen) {
  VL::GraphViewState view = View(false);

  // The first draw builds and styles the plot, and a plain repaint needs neither. A resize, a
  // print and the first screen draw after PrintingEnded each restyle for the new target without
  // rebuilding.
  const VL::GraphViewState::Prepare first = view.PrepareDraw(false, false, kT);
  const VL::GraphViewState::Prepare repaint = view.PrepareDraw(false, false, kT);
  const VL::GraphViewState::Prepare resized = view.PrepareDraw(false, true, kT);
  const VL::GraphViewState::Prepare printed = view.PrepareDraw(true, false, kT);
  view.PrintingEnded();
  const VL::GraphViewState::Prepare back = view.PrepareDraw(false, false, kT);

  EXPECT_TRUE(first.rebuild_ && first.restyle_);
  EXPECT_FALSE(repaint.rebuild_ || repaint.restyle_);
  EXPECT_TRUE(!resized.rebuild_ && resized.restyle_);
  EXPECT_TRUE(!printed.rebuild_ && printed.restyle_);
  EXPECT_TRUE(!back.rebuild_ && back.restyle_);
}

TEST(GraphViewState, BusyGuardReportsThePreviousState) {
  VL::GraphViewState view = View(false);

  // SetBusy returns the value it replaces: false on the first call, then true on the repeat and on
  // clearing.
  EXPECT_FALSE(view.SetBusy(true));
  EXPECT_TRUE(view.SetBusy(true));
  EXPECT_TRUE(view.SetBusy(false));
  EXPECT_FALSE(view.Busy());
}

TEST(GraphViewState, PlotHistoryAtOpenCoversTheLastDayAndFollowsThePresent) {
  // An opened view covers the 86400 s before now and is periodic. When now is under a day, as with
  // 500, from is clamped to 0 instead of going negative.
  const VL::GraphViewInfo day = VL::PlotHistoryAtOpen(9, kT);
  const VL::GraphViewInfo early = VL::PlotHistoryAtOpen(9, 500);

  EXPECT_EQ(day.address_, 9);
  EXPECT_EQ(day.from_, kT - 86400);
  EXPECT_EQ(day.to_, kT);
  EXPECT_TRUE(day.periodic_);
  EXPECT_FALSE(day.printOnly_);
  EXPECT_EQ(early.from_, 0);
}

