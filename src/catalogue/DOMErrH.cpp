/*
 * Turns each parser problem into one error-log entry that gives severity, file, line, column and
 * message. It also marks the handler, so the caller can fail the file once parsing ends.
 */
#include "catalogue/DOMErrH.hpp"

#include <xercesc/dom/DOMLocator.hpp>

#include "base/LockedLog.hpp"
#include "catalogue/XmlText.hpp"

namespace Velmara {

bool DOMErrH::handleError(const xercesc::DOMError& domError) {
  sawErrors_ = true;

  std::wstring entry;
  switch (domError.getSeverity()) {
    case xercesc::DOMError::DOM_SEVERITY_WARNING:
      entry = L"Warning at file ";
      break;
    case xercesc::DOMError::DOM_SEVERITY_ERROR:
      entry = L"Error at file ";
      break;
    default:
      entry = L"Fatal Error at file ";
      break;
  }
  // Without a location the entry is still written, with the file text built from a null pointer
  // and with line and char both 0.
  const xercesc::DOMLocator* where = domError.getLocation();
  entry += FromXmlCh(where != nullptr ? where->getURI() : nullptr);
  entry += L", line " + std::to_wstring(where != nullptr ? where->getLineNumber() : 0);
  entry += L", char " + std::to_wstring(where != nullptr ? where->getColumnNumber() : 0);
  entry += L"\n    Message: " + FromXmlCh(domError.getMessage()) + L"\n";
  LogError(entry);
  return true;
}

}  // namespace Velmara
