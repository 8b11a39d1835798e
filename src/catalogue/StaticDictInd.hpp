#pragma once
// One of the program's own dictionary tokens. Constructing it registers the token, so
// start-up can check that every token the program uses has a translation.

#include <string>
#include <vector>

namespace Velmara {

class StaticDictInd {
 public:
  // Registers the token; a token registered already goes to the repetition list.
  explicit StaticDictInd(const wchar_t* token);
  // Withdraws this object's registration (only short-lived objects, such as test ones,
  // are ever destroyed before exit).
  ~StaticDictInd();
  StaticDictInd(const StaticDictInd&) = delete;
  StaticDictInd& operator=(const StaticDictInd&) = delete;

  const std::wstring& Text() const { return token_; }

 private:
  std::wstring token_;
  bool repeated_ = false;
};

// The registered tokens in registration order, each once.
const std::vector<std::wstring>& RegisteredTokens();
// The tokens registered more than once, in the repetition text form ("'A','B'").
std::wstring TokenRepetitionText();

}  // namespace Velmara
