#pragma once
// What the framework knows of a document: a title for its frames and where its commands go.
// The app wraps its own document in one of these.

#include <QString>

#include "framework/CommandTarget.hpp"

namespace Velmara {

class FrameDocument {
 public:
  virtual ~FrameDocument() = default;
  virtual QString Title() const = 0;
  // The document's place on the command route, after the active view.
  virtual CommandTarget& Commands() = 0;
};

}  // namespace Velmara
