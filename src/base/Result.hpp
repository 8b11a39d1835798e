#pragma once
// The outcome of an operation that can fail for a reason the user or a log should read:
// ok, or the reason as text. Programming errors stay assertions; this is for refusals,
// bad input and unavailable resources.

#include <optional>
#include <string>
#include <utility>

namespace Velmara {

class [[nodiscard]] Result {
 public:
  // Ok.
  Result() = default;
  static Result Ok() { return {}; }
  static Result Fail(std::wstring why) { return Result(std::move(why)); }

  bool ok() const { return !why_.has_value(); }
  explicit operator bool() const { return ok(); }
  // The reason; empty when ok.
  const std::wstring& Why() const {
    static const std::wstring none;
    return why_ ? *why_ : none;
  }

  bool operator==(const Result&) const = default;

 private:
  explicit Result(std::wstring why) : why_(std::move(why)) {}

  std::optional<std::wstring> why_;
};

}  // namespace Velmara
