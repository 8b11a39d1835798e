#pragma once
// Values as the texts shown and typed in views and dialogs, durations as days h:mm:ss.

#include <boost/any.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "values/RTType.hpp"

namespace Velmara {

// True for the type of Delay3 values, with or without a range: the durations that the
// day form shows as days h:mm:ss.
bool IsDelay3Type(const RTTypePure& type);

// WriteText into a string; a Delay3 in day form gives SecondsToDhms of its seconds.
std::wstring ValueToText(const RTTypePure& type, const boost::any& value, bool dayForm);

// Reads the text into the value. Returns false, leaving the value unchanged, when the text
// does not read as a value of the type or has anything but blanks after it. A Delay3 in
// day form is read as days h:mm:ss (blank text or a non-numeric part fails).
bool TextToValue(const RTTypePure& type, const std::wstring& text, boost::any& value, bool dayForm);

// "59", "1:00", "1:01:01", "1 1:01:01". A negative count is shown as "0".
std::wstring SecondsToDhms(long seconds);

// "[days ][[hours:]minutes:]seconds" to seconds, capped at 16777215. Each part is
// trimmed of blanks; an empty or non-numeric part counts 0, so every text gives a number.
long DhmsToSeconds(std::wstring_view text);

// As DhmsToSeconds, but empty when the whole text is blank or a part is not a number.
std::optional<long> ParseDhms(std::wstring_view text);

// As ParseDhms without the cap: the whole duration typed, so that a caller can refuse what
// the cap would silently shorten (each part saturates at 10^12).
std::optional<long long> ParseDhmsTotal(std::wstring_view text);

}  // namespace Velmara
