#pragma once
// The error of building a record from out-of-range values.

#include <stdexcept>
#include <string>

namespace Velmara::IntelHex {

// Code 1: length above 16 or data size differs; 2: address out of range; 3: type out of range.
class BadHexRec : public std::invalid_argument {
 public:
  explicit BadHexRec(int code)
      : std::invalid_argument("In IntelHex::HexRec: bad record, code " + std::to_string(code)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace Velmara::IntelHex
