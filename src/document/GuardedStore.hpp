#pragma once
// Runs a document load or save so that every failure ends as one error-log entry and a
// reason, never as an exception reaching the caller.

#include <exception>
#include <string>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/CatalogueErrors.hpp"
#include "document/PassWrap.hpp"

namespace Velmara {

// context is the entry's fixed text, e.g. "Error in VlxDoc::Serialize!"; a standard
// exception adds " what= " and its message.
template <class Body>
bool GuardedStore(const char* context, std::string* why, Body&& body) {
  const auto fail = [&](const char* what, const char* reason) {
    ErrorLog() << TimeStampText() << " " << context;
    if (what != nullptr) ErrorLog() << " what= " << what;
    ErrorLog() << "\n";
    if (why != nullptr) *why = reason;
    return false;
  };
  try {
    return body();
  } catch (const InstrBadRef&) {
    return fail(nullptr, "unknown instrument model");
  } catch (const BadPassVersion&) {
    return fail(nullptr, "unsupported password version");
  } catch (const std::exception& e) {
    // Also an assertion failure: a load is a boundary, and the entry names the fault.
    return fail(e.what(), e.what());
  }
}

}  // namespace Velmara
