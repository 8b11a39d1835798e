#pragma once
// The outcome of an operation that can fail for a reason the user or a log should read:
// ok, or a reason code with a text for the log. The code lets a window say why in the
// user's language without parsing the text. Programming errors stay assertions; this is for
// refusals, bad input and unavailable resources.

#include <optional>
#include <string>
#include <utility>

namespace Velmara {

// Why an operation was refused or failed.
enum class Reason {
  None,         // ok
  NotOpen,      // no document is open
  NoAccess,     // a login is needed first
  LineBusy,     // the serial line did not pause in time
  Invalid,      // a value or a request the operation does not take
  InputOutput,  // a file or a device could not be read or written
  OtherOpen,    // another network document is open
};

class [[nodiscard]] Result {
 public:
  // Ok.
  Result() = default;
  static Result Ok() { return {}; }
  static Result Fail(Reason reason, std::wstring why) { return Result(reason, std::move(why)); }
  // A request the operation does not take.
  static Result Fail(std::wstring why) { return Result(Reason::Invalid, std::move(why)); }

  bool ok() const { return !why_.has_value(); }
  explicit operator bool() const { return ok(); }
  Reason Code() const { return reason_; }
  // The reason as the log writes it (English); empty when ok.
  const std::wstring& Why() const {
    static const std::wstring none;
    return why_ ? *why_ : none;
  }

  bool operator==(const Result&) const = default;

 private:
  Result(Reason reason, std::wstring why) : reason_(reason == Reason::None ? Reason::Invalid : reason),
                                            why_(std::move(why)) {}

  Reason reason_ = Reason::None;
  std::optional<std::wstring> why_;
};

}  // namespace Velmara
