/*
 * Creates a document's font, graph and standard parts, and copies a loaded document's stored
 * content into an existing one; the standard part is copied field by field.
 */
#include "document/VlxDocF.hpp"

#include <utility>

#include "catalogue/Dictionary.hpp"

namespace Velmara {

VlxDocIStd::VlxDocIStd() {
  const int lng = CurrentLanguage();
  // A negative result from CurrentLanguage falls back to index 0.
  lng_ = lng < 0 ? 0 : static_cast<std::size_t>(lng);
}

VlxDocF::VlxDocF()
    : pIMFC_(std::make_shared<VlxDocIMFC>()), pIGph_(std::make_shared<VlxDocIGph>()),
      pIStd_(new VlxDocIStd()) {}

VlxDocF::~VlxDocF() {
  // The network part goes first (it will stop the document's threads).
  pIStd_.reset();
}

void VlxDocF::TakeStored(VlxDocF& from) {
  *pIMFC_ = *from.pIMFC_;
  *pIGph_ = *from.pIGph_;
  // modified_ and the two login flags are left as they are.
  VlxDocIStd& to = *pIStd_;
  VlxDocIStd& src = *from.pIStd_;
  to.pass_ = src.pass_;
  to.passSup_ = src.passSup_;
  to.lng_ = src.lng_;
  to.prgRows_ = src.prgRows_;
  to.tm_dhms_ = src.tm_dhms_;
  to.net_.SwapStored(src.net_);
}

}  // namespace Velmara
