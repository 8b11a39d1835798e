#pragma once
// The callable through which every serial operation reports its steps.

#include <functional>
#include <string>

namespace Velmara::SerComm {

// The kind of a serial log line.
enum class ActionType : int {
  Step = 0,       // each step of opening, closing and exchanging
  Outcome = 1,    // the one-line outcome of a whole instrument operation
  Reception = 2,  // whether the start character of an answer arrived
  Failure = 3,    // every error line
};

// May be empty: logging through an empty sink does nothing.
using SerialLogSink = std::function<void(ActionType, const std::wstring&)>;

inline void Emit(const SerialLogSink& sink, ActionType kind, const std::wstring& text) {
  if (sink) sink(kind, text);
}

}  // namespace Velmara::SerComm
