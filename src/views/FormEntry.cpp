/*
 * Checks what the user typed into the program form, collects the settings to send or save, and
 * marks settings that differ from those last received. CheckEntry reads a text both through
 * TextToValue and as a raw number. The raw number is quantised like the wire type and tested
 * against WireSpanOf, and the bounds shown are the catalogue range narrowed to that span.
 * CollectFormSettings stops at the first fault and builds its message with FormText.
 * SettingsAwareness compares typed texts with the received settings byte for byte.
 */
#include "views/FormEntry.hpp"

#include <algorithm>
#include <climits>
#include <sstream>

#include "catalogue/Dictionary.hpp"
#include "catalogue/DictTokens.hpp"
#include "values/RTTRXML.hpp"
#include "values/ValueText.hpp"
#include "values/WireMath.hpp"

namespace Velmara {

namespace {

// The codes a wire type can carry: tenths (scale 10) or whole numbers (scale 1).
struct WireSpan {
  long long lo_;
  long long hi_;
  // Dividing lo_ and hi_ by scale_ gives the span in the value's own units.
  int scale_;
};

template <class T>
bool Is(const RTTypePure& type) {
  return dynamic_cast<const RTTRXML<T>*>(&type) != nullptr ||
         dynamic_cast<const RTP<T>*>(&type) != nullptr;
}

// Returns nothing for types not listed, and the bounds then come from the catalogue alone. For
// Temper, 550 is taken off both limits so the span is in tenths of T: -2732 to 62803.
std::optional<WireSpan> WireSpanOf(const RTTypePure& type) {
  // Temper: (T + 55) in tenths from -2182 to 63353, that is T from -273.2 to 6280.3.
  if (Is<Temper>(type))
    return WireSpan{WireMath::kTemperMinTenths - 550, WireMath::kTemperMaxTenths - 550, 10};
  if (Is<TemperDiff>(type) || Is<HumidityDiff>(type) || Is<PressureDiff>(type) ||
      Is<EthyleneDiff>(type))
    return WireSpan{-32768, 32767, 10};
  if (Is<Humidity>(type) || Is<Pressure>(type) || Is<Ethylene>(type))
    return WireSpan{0, 65535, 10};
  if (Is<UInt16Measure>(type)) return WireSpan{0, 65535, 1};
  if (Is<CharOne>(type)) return WireSpan{0, 255, 1};
  if (Is<Delay3>(type) || Is<Dy3>(type)) return WireSpan{0, WireMath::kMax24, 1};
  if (Is<bool>(type)) return WireSpan{0, 1, 1};
  if (Is<int>(type)) return WireSpan{INT_MIN, INT_MAX, 1};
  return std::nullopt;
}

// The number the user meant, before the type rounds or clamps it.
std::optional<double> TypedNumber(const RTTypePure& type, const std::wstring& text, bool dayForm) {
  // The uncapped total is used so that 200 days is refused rather than shortened to 16777215
  // seconds.
  if (dayForm && IsDelay3Type(type)) {
    const auto seconds = ParseDhmsTotal(text);  // what the cap of the day form would cut
    if (!seconds) return std::nullopt;
    return static_cast<double>(*seconds);
  }
  std::wistringstream in(text);
  double x = 0;
  // Only a leading number is read here; trailing text is refused by TextToValue in CheckEntry.
  if (!(in >> x)) return std::nullopt;
  return x;
}

std::wstring BoundText(const RTTypePure& type, double v, int scale, bool dayForm) {
  if (dayForm && IsDelay3Type(type)) return SecondsToDhms(static_cast<long>(v));
  if (scale == 1) return std::to_wstring(static_cast<long long>(v));
  std::wostringstream out;
  out << v;
  return out.str();
}

}  // namespace

EntryCheck CheckEntry(const InstrParPure& par, const std::wstring& text, bool dayForm) {
  const RTTRange& range = *par.Range();
  EntryCheck check;
  boost::any value = range.NewValue();
  const auto typed = TypedNumber(range, text, dayForm);
  // Both readings must succeed: the typed number feeds the wire check and the value read feeds the
  // catalogue check.
  if (!typed || !TextToValue(range, text, value, dayForm)) {
    check.fault_ = EntryFault::Unreadable;
    return check;
  }
  const auto span = WireSpanOf(range);
  const int scale = span ? span->scale_ : 1;
  double low = range.ToDouble(range.MinValue());
  double high = range.ToDouble(range.MaxValue());
  bool fits = true;
  if (span) {
    // The typed number is quantised as the wire type stores it. A Humidity typed as 7000 gives
    // 70000 tenths, which is above 65535, so it is refused on what was typed rather than on what
    // reading stores.
    const long long code = scale == 10 ? WireMath::TenthsHalfUp(*typed)
                                       : WireMath::TruncToInteger(*typed);
    fits = code >= span->lo_ && code <= span->hi_;
    // The reported bounds are the narrower of the catalogue range and the wire span.
    low = std::max(low, static_cast<double>(span->lo_) / scale);
    high = std::min(high, static_cast<double>(span->hi_) / scale);
  }
  // Values of one type are quantised alike, so the comparison with the bounds is exact.
  const double v = range.ToDouble(value);
  if (!fits || v < range.ToDouble(range.MinValue()) || v > range.ToDouble(range.MaxValue())) {
    check.fault_ = EntryFault::OutOfRange;
    check.low_ = BoundText(range, low, scale, dayForm);
    check.high_ = BoundText(range, high, scale, dayForm);
    return check;
  }
  check.value_ = std::move(value);
  return check;
}

std::wstring FormText(const StaticDictInd& token, const std::vector<std::wstring>& names) {
  const std::wstring pattern = Translate(token);
  std::wstring out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '%' followed by a digit 1..9 that has a matching name is replaced and the digit skipped.
    // Otherwise k equals names.size() and the character is copied, so "%5" with four names stays
    // as it is.
    const wchar_t next = i + 1 < pattern.size() ? pattern[i + 1] : L'\0';
    const std::size_t k = next >= L'1' && next <= L'9' ? static_cast<std::size_t>(next - L'1') : names.size();
    if (pattern[i] == L'%' && k < names.size()) {
      out += names[k];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::wstring UnreadableEntryMessage(const std::wstring& label, const std::wstring& text) {
  return FormText(CTW_Entry_Unreadable, {label, text});
}

std::wstring OutOfRangeEntryMessage(const std::wstring& label, const std::wstring& text,
                                    const std::wstring& low, const std::wstring& high) {
  return FormText(CTW_Entry_Out_Of_Range, {label, text, low, high});
}

FormEntryResult CollectFormSettings(const ParList& params, const std::vector<InstrParOptFrm>& frm,
                                    const FormGrid& grid,
                                    const std::vector<std::optional<std::wstring>>& texts,
                                    const InstrPars& shown, bool dayForm) {
  FormEntryResult result;
  std::size_t k = 0;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const InstrParPure& par = *params[i];
    if (!par.IsSet()) continue;
    // at counts only IsSet parameters, so it indexes shown in settings order while i indexes the
    // model's lists.
    const std::size_t at = k++;
    const std::wstring label = i < frm.size() ? frm[i].frmTextOpt_ : par.DialogText();
    const std::optional<FormValueControl> control =
        i < grid.controlOf_.size() ? grid.controlOf_[i] : std::nullopt;
    const bool typed = control && i < texts.size() && texts[i].has_value();
    // The error records the model position and the control id, which is 0 for a field without a
    // control. The result returned still holds the settings gathered so far.
    auto fail = [&](EntryFault fault, std::wstring message) {
      result.error_ = FormEntryError{i, control ? control->id_ : 0, fault, std::move(message)};
      return result;
    };

    if (typed && control->editable_) {
      EntryCheck check = CheckEntry(par, *texts[i], dayForm);
      if (check.fault_ == EntryFault::Unreadable)
        return fail(check.fault_, UnreadableEntryMessage(label, *texts[i]));
      if (check.fault_ == EntryFault::OutOfRange)
        return fail(check.fault_,
                    OutOfRangeEntryMessage(label, *texts[i], check.low_, check.high_));
      result.settings_.push_back(std::move(check.value_));
    } else if (at < shown.size() && !shown[at].empty()) {
      // Not the user's to change: the value on show goes back as it is, without a text trip.
      result.settings_.push_back(shown[at]);
    } else {
      // A field neither typed nor on show is read from its text, or from kUnknownValueText when it
      // has none, with no range check.
      const std::wstring text = typed ? *texts[i] : std::wstring(kUnknownValueText);
      boost::any value = par.Range()->NewValue();
      if (!TextToValue(*par.Range(), text, value, dayForm))
        return fail(EntryFault::Unreadable, UnreadableEntryMessage(label, text));
      result.settings_.push_back(std::move(value));
    }
  }
  return result;
}

bool SettingDiffers(const RTTRange& range, const std::wstring& text, const boost::any& received,
                    bool dayForm) {
  if (received.empty()) return false;
  boost::any typed = range.NewValue();
  // Text that does not read counts as differing; otherwise both values are compared byte for byte
  // through ToBytes.
  return !TextToValue(range, text, typed, dayForm) || range.ToBytes(typed) != range.ToBytes(received);
}

std::optional<Rgb> SettingBackground(bool differs) {
  return differs ? std::optional<Rgb>(kSettingDiffersBackground) : std::nullopt;
}

std::vector<bool> SettingsAwareness::Highlights(
    const ParList& params, const std::vector<std::optional<std::wstring>>& texts,
    bool dayForm) const {
  std::vector<bool> marks(params.size(), false);
  if (received_.empty()) return marks;
  // k follows the same IsSet counting as CollectFormSettings, so received_[at] is the setting of
  // parameter i.
  std::size_t k = 0;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (!params[i]->IsSet()) continue;
    const std::size_t at = k++;
    // Parameters without a text, or past the end of the received list, keep their mark false.
    if (i >= texts.size() || !texts[i] || at >= received_.size()) continue;
    marks[i] = SettingDiffers(*params[i]->Range(), *texts[i], received_[at], dayForm);
  }
  return marks;
}

}  // namespace Velmara
