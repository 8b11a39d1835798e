/*
 * Builds upper-case hexadecimal or decimal digit strings for non-negative values and left-pads
 * them with zeros; a negative value is logged and replaced by a padded marker.
 */
#include "values/IntText.hpp"

#include "base/LockedLog.hpp"

namespace Velmara {

namespace {
std::string PadLeft(std::string digits, int width) {
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

std::string Digits(unsigned long long v, unsigned base) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // The do loop emits at least one digit, so zero gives "0".
  do {
    out.insert(out.begin(), kDigits[v % base]);
    v /= base;
  } while (v != 0);
  return out;
}
}  // namespace

std::string int2hex(long long value, int width) {
  if (value < 0) {
    ErrorLog() << "error int2hex\n";
    return PadLeft(" ", width);
  }
  return PadLeft(Digits(static_cast<unsigned long long>(value), 16), width);
}

std::string int2dec(long long value, int width) {
  if (value < 0) {
    ErrorLog() << "error int2dec\n";
    return PadLeft("*", width);
  }
  return PadLeft(Digits(static_cast<unsigned long long>(value), 10), width);
}

}  // namespace Velmara
