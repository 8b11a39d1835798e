#pragma once
// The stored form of one password, and the reversible scrambler behind it.

#include <stdexcept>
#include <string>

namespace Velmara {

// A password stored with a class version other than 1 (plain) or 2 (scrambled).
class BadPassVersion : public std::runtime_error {
 public:
  BadPassVersion() : std::runtime_error("unsupported password version") {}
};

// Key byte of position i: (i * kScrambleMul + kScrambleAdd) mod 256. Fixed forever: documents
// written with other constants do not unscramble.
inline constexpr unsigned kScrambleMul = 0x3B;
inline constexpr unsigned kScrambleAdd = 0xA7;

// Scrambling and unscrambling are the same operation.
std::wstring Scramble(const std::wstring& text);
// The password held by a stored text of that class version; BadPassVersion for others.
std::wstring PassFromStored(const std::wstring& stored, unsigned version);
std::wstring PassToStored(const std::wstring& pass, unsigned version);

// Refers to one password of the document for the length of one serialize call.
struct PassWrap {
  static constexpr unsigned kVersion = 2;
  explicit PassWrap(std::wstring& pass) : pass_(pass) {}
  std::wstring& pass_;
};

}  // namespace Velmara
