#pragma once
// Receives the parser's problem reports for one resource file: logs each one and
// remembers that there was one, since any problem, even a warning, fails the file.

#include <xercesc/dom/DOMError.hpp>
#include <xercesc/dom/DOMErrorHandler.hpp>

namespace Velmara {

class DOMErrH : public xercesc::DOMErrorHandler {
 public:
  // Writes one entry to the error log and always asks the parser to go on.
  bool handleError(const xercesc::DOMError& domError) override;
  bool SawErrors() const { return sawErrors_; }

 private:
  bool sawErrors_ = false;
};

}  // namespace Velmara
