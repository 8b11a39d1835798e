#pragma once
// The document's contents: the parts that are stored, independent of any window.

#include <memory>

#include "base/ImmScoped.hpp"
#include "document/VlxDocIGph.hpp"
#include "document/VlxDocIMFC.hpp"
#include "document/VlxDocIStd.hpp"

namespace Velmara {

struct VlxDocF {
  VlxDocF();
  ~VlxDocF();
  VlxDocF(const VlxDocF&) = delete;
  VlxDocF& operator=(const VlxDocF&) = delete;

  // Takes the stored content of another document (a completed load); run-time state stays.
  void TakeStored(VlxDocF& from);

  std::shared_ptr<VlxDocIMFC> pIMFC_;
  std::shared_ptr<VlxDocIGph> pIGph_;
  ImmScoped<VlxDocIStd> pIStd_;
};

}  // namespace Velmara
