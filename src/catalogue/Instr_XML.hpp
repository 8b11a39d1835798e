#pragma once
// The catalogue's instrument model: answers from the model tables by position.

#include <cstddef>

#include "catalogue/Instr.hpp"

namespace Velmara {

class Instr_XML : public Instr {
 public:
  explicit Instr_XML(std::size_t pos) : pos_(pos) {}

  std::wstring Code() const override;
  ParList Params() const override;
  std::wstring AlarmText(std::int32_t code) const override;

  std::size_t Position() const { return pos_; }

 private:
  std::size_t pos_;
};

}  // namespace Velmara
