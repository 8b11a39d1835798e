#pragma once
// An instrument model: its code, its ordered parameters and its alarm texts.

#include <cstdint>
#include <string>

#include "catalogue/InstrParPure.hpp"

namespace Velmara {

class Instr {
 public:
  virtual ~Instr() = default;
  virtual std::wstring Code() const = 0;
  // A new list of the model's parameter definitions, in link order.
  virtual ParList Params() const = 0;
  // The text of an alarm code in the current language; a code outside the model's alarm
  // list gives the model's default alarm text.
  virtual std::wstring AlarmText(std::int32_t code) const = 0;
};

}  // namespace Velmara
