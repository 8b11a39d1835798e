/*
 * Defines the options table: its column positions and headers, its layout for a font and the
 * widest texts, the texts of one instrument's row, and the staleness each document signal causes.
 * OptLayoutOf turns the nominal column positions into anchors using the width of "X", pushes them
 * apart around wide texts, and gives the table width that OptScrollExtent pairs with the height
 * for a number of rows. OptRowTexts fills the 28 cells in the same order as OptColumns, using the
 * formatters defined here.
 */
#include "views/OptViewRules.hpp"

#include <algorithm>

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "history/HistoryTime.hpp"
#include "network/Node.hpp"
#include "values/ValueText.hpp"

namespace Velmara {

const std::array<OptColumn, kOptColumns>& OptColumns() {
  // The static local is built once, on first call. Positions ascend, and the reading and
  // registration groups reuse the same header tokens for their two blocks.
  static const std::array<OptColumn, kOptColumns> columns{{
      {20, &CTW_Add},
      {80, &CTW_Type},
      {200, &CTW_Name},
      {560, &CTW_Active},
      {660, &CTW_Periodic_reading},
      {740, &CTW_At_startup},
      {820, &CTW_Reading_interval},
      {900, &CTW_Next_reading},
      {1200, &CTW_Periodic_registration},
      {1280, &CTW_At_startup},
      {1360, &CTW_Registration_interval},
      {1440, &CTW_Next_registration},
      {1740, &CTW_Periodic_setting},
      {1820, &CTW_At_startup},
      {1900, &CTW_Reading_interval},
      {2000, &CTW_Next_reading},
      {2300, &CTW_Periodic_registration},
      {2380, &CTW_At_startup},
      {2460, &CTW_Registration_interval},
      {2560, &CTW_Next_registration},
      {2860, &CTW_Periodic_plot},
      {2940, &CTW_Plot_interval},
      {3020, &CTW_Next_plot},
      {3320, &CTW_Periodic_print},
      {3400, &CTW_Print_interval},
      {3480, &CTW_Next_print},
      {3780, &CTW_Link_timeout},
      {3900, &CTW_Lost_Link_Alarm},
  }};
  return columns;
}

OptLayout OptLayoutOf(const TextMeasure& measure, const std::array<int, kOptColumns>& widest) {
  OptLayout layout;
  layout.pitch_ = RowPitch(measure.xgyHeight_);
  // The gap between columns is one "X" wide, the same unit that scales the nominal positions.
  const int gap = measure.xWidth_;
  for (std::size_t i = 0; i < kOptColumns; ++i)
    layout.anchors_[i] = ColumnAnchor(OptColumns()[i].position_, measure.xWidth_);
  SpreadAnchors(layout.anchors_, widest, gap);
  // The table is at least as wide as the nominal end position. Only a last column with measured
  // text can push it wider, to that text's end plus one gap.
  layout.width_ = ColumnAnchor(kOptWidthPosition, measure.xWidth_);
  if (widest.back() > 0) layout.width_ = std::max(layout.width_, layout.anchors_.back() + widest.back() + gap);
  return layout;
}

Extent OptScrollExtent(const OptLayout& layout, std::size_t instruments) {
  return {layout.width_, TableScrollHeight(instruments, layout.pitch_)};
}

Extent OptScrollExtent(const TextMeasure& measure, std::size_t instruments) {
  // Uses all-zero widest texts, so this gives the unspread, nominal layout.
  return OptScrollExtent(OptLayoutOf(measure), instruments);
}

std::wstring OnOffText(bool on) { return Translate(on ? CTW_on : CTW_off); }

std::wstring IntervalText(long seconds, bool dhms) {
  return dhms ? SecondsToDhms(seconds) : std::to_wstring(seconds);
}

std::wstring DaysText(long seconds) {
  std::wostringstream out;
  // Rounds to the nearest thousandth of a day. Example: 43200 s gives 500 / 1000 = "0.5". The
  // stream keeps its default six significant digits, so 1000 days or more show fewer decimals.
  out << std::floor(static_cast<double>(seconds) * 1000 / 86400 + 0.5) / 1000;
  return out.str();
}

std::wstring TimeText(long when, const std::wstring& dateFormat) {
  // Only range_error and length_error become "***"; any other exception reaches the caller.
  try {
    return HistoryDateText(static_cast<std::time_t>(when), dateFormat);
  } catch (const std::range_error&) {
    return L"***";
  } catch (const std::length_error&) {
    return L"***";
  }
}

OptStale OptStaleFor(DocSignal signal, int address) {
  using S = DocSignal;
  switch (signal) {
    case S::RxOk: case S::RxKo: case S::RyOk: case S::RyKo:
    case S::RgOk: case S::RgKo: case S::RhOk: case S::RhKo:
    case S::PlotPrinted: case S::PlotUpdate: case S::Edited:
      // A per-instrument signal with address 0 concerns no single row, so every row is refreshed.
      return address == 0 ? OptStale::All : OptStale::Row;
    case S::Language: case S::Added: case S::Removed: case S::FontOptions: case S::IntervalDisplay:
      return OptStale::All;
    // Unlisted signals leave the texts alone. The view checks GraphicOption itself by comparing
    // date formats.
    default: return OptStale::Nothing;
  }
}

std::array<std::wstring, kOptColumns> OptHeader() {
  std::array<std::wstring, kOptColumns> texts;
  // Headers are translated on every call, so a language change picks up new texts at the next full
  // refresh.
  for (std::size_t i = 0; i < kOptColumns; ++i) texts[i] = Translate(*OptColumns()[i].header_);
  return texts;
}

std::array<std::wstring, kOptColumns> OptRowTexts(int address, const Node& node, const OptDisplay& display) {
  const NodeOpt& o = node.Opt();
  const NodeSt& st = node.St();
  // The cell order must match OptColumns. The print interval (ps_) is shown in days through
  // DaysText, while the other intervals follow the dhms choice. The due times are read with
  // load().
  const auto interval = [&](long s) { return IntervalText(s, display.dhms_); };
  const auto time = [&](long t) { return TimeText(t, display.dateFormat_); };
  return {std::to_wstring(address), node.Code(),         o.nm_,
          OnOffText(o.act_),        OnOffText(o.xr_),    OnOffText(o.xt_),
          interval(o.xs_),          time(st.xn_.load()), OnOffText(o.gr_),
          OnOffText(o.gt_),         interval(o.gs_),     time(st.gn_.load()),
          OnOffText(o.yr_),         OnOffText(o.yt_),    interval(o.ys_),
          time(st.yn_.load()),      OnOffText(o.hr_),    OnOffText(o.ht_),
          interval(o.hs_),          time(st.hn_.load()), OnOffText(o.vr_),
          interval(o.vs_),          time(st.vn_.load()), OnOffText(o.pr_),
          DaysText(o.ps_),          time(st.pn_.load()), interval(o.lostLinkDelay_),
          OnOffText(o.actOnLinkAlarm_)};
}

}  // namespace Velmara
