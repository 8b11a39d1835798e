/*
 * Builds and checks the period dialog's fields. DefaultPeriodFields and PresetPeriodFields fill
 * them from the current time through the local clock, and PeriodFieldText shows them as text.
 * CheckPeriod or CheckPeriodTexts turn the fields back into seconds and pass both ends to Accept,
 * which refuses an end before the start. Date arithmetic goes through day numbers, so AddDays
 * crosses month, year and leap-day boundaries.
 */
#include "dialogs/PeriodPick.hpp"

#include <cwchar>
#include <stdexcept>

#include "catalogue/DictTokens.hpp"

namespace Velmara {

namespace {

constexpr long kDefaultPeriodDays = 7;

// Back from days since 1970-01-01 to the date (DaysFromCivil goes the other way).
void CivilFromDays(long long z, int& year, int& month, int& day) {
  // Shifts day 0 from 1970-01-01 to 0000-03-01 so that each year runs March to February and the
  // leap day falls at its end; an era is 400 years, or 146097 days. Traced for z = 0: era 4, doe
  // 135080, yoe 369, doy 306, mp 10, giving day 1, month 1 and year 369 + 1600 + 1 = 1970.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

LocalDateTime LocalDateTimeOf(std::time_t when) {
  std::tm tm{};
  if (::localtime_r(&when, &tm) == nullptr)
    throw std::range_error("a time without a local date: " + std::to_string(when));
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime AddDays(const LocalDateTime& d, long days) {
  LocalDateTime out = d;
  // For example, 2024-03-01 minus 1 day gives 2024-02-29; hour, minute and second are copied
  // unchanged.
  CivilFromDays(DaysFromCivil(d.year_, d.month_, d.day_) + days, out.year_, out.month_, out.day_);
  return out;
}

PeriodFields DefaultPeriodFields(std::time_t now, bool offerPeriodic) {
  PeriodFields f;
  f.to_ = LocalDateTimeOf(now);
  f.from_ = AddDays(f.to_, -kDefaultPeriodDays);
  f.offerPeriodic_ = offerPeriodic;
  return f;
}

PeriodFields PresetPeriodFields(PeriodPreset preset, std::time_t now, const PeriodFields& current) {
  // Starting from the default makes Last7Days equal to the proposed period. Both calls can throw
  // std::range_error from LocalDateTimeOf.
  PeriodFields f = DefaultPeriodFields(now, current.offerPeriodic_);
  if (preset == PeriodPreset::Last24Hours) f.from_ = LocalDateTimeOf(now - 86400);
  f.periodic_ = current.periodic_;
  return f;
}

std::wstring PeriodFieldText(const LocalDateTime& d) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%04d-%02d-%02d %02d:%02d:%02d", d.year_, d.month_, d.day_, d.hour_,
                d.minute_, d.second_);
  return text;
}

namespace {

PeriodCheck Accept(std::time_t from, std::time_t to, bool periodic) {
  PeriodCheck check;
  // Equal ends are accepted as a period of length zero.
  if (to < from) {
    check.message_ = kPeriodReversedText;
    return check;
  }
  check.period_ = PickedPeriod{static_cast<long>(from), static_cast<long>(to), periodic};
  return check;
}

}  // namespace

PeriodCheck CheckPeriod(const PeriodFields& fields) {
  // A std::range_error from the conversion becomes the unreadable message instead of escaping from
  // the dialog.
  try {
    return Accept(HistoryLocalToSeconds(fields.from_), HistoryLocalToSeconds(fields.to_),
                  fields.offerPeriodic_ && fields.periodic_);
  } catch (const std::range_error&) {
    return {std::nullopt, kPeriodUnreadableText};  // a year the clock cannot place
  }
}

PeriodCheck CheckPeriodTexts(std::string_view fromText, std::string_view toText, bool periodic,
                             bool offerPeriodic) {
  const std::optional<std::time_t> from = ParseHistoryTime(fromText);
  const std::optional<std::time_t> to = ParseHistoryTime(toText);
  // The order check runs only when both texts read.
  if (!from || !to) return {std::nullopt, kPeriodUnreadableText};
  return Accept(*from, *to, offerPeriodic && periodic);
}

PeriodDialogTexts PeriodDialogTextsOf(bool offerPeriodic, const Translator& translate) {
  PeriodDialogTexts t;
  t.caption_ = translate(CTW_ID_FROM_TO);
  t.ok_ = translate(CTW_OK);
  t.cancel_ = translate(CTW_Cancel);
  t.from_ = translate(CTW_ID_FROM);
  t.to_ = translate(CTW_ID_TO);
  t.last24Hours_ = translate(CTW_Last_24_Hours);
  t.last7Days_ = translate(CTW_Last_7_Days);
  t.periodicVisible_ = offerPeriodic;
  if (offerPeriodic) t.periodic_ = translate(CTW_ID_INSTR_EDIT_RV_ACTIVE);
  return t;
}

}  // namespace Velmara
