/*
 * Adapts a document to the node-based ExcelExport: the node comes from the document's network map
 * when the export asks for it, and the date format from its graph options.
 */
#include "export/ExcelExport.hpp"

#include <stdexcept>

#include "document/VlxDocF.hpp"
#include "network/MAP.hpp"

namespace Velmara {

ExcelExportResult ExcelExport(int address, const VlxDocF& document,
                              const std::filesystem::path& docFolder, long from, long to,
                              const std::wstring& path) {
  if (!document.pIGph_) {
    // Without graph options there is no date format, so the look-up throws and the failure is
    // logged by the export like a missing node.
    return ExcelExport(address, []() -> const Node* { throw std::logic_error("a document without graph options"); },
                       L"", docFolder, from, to, path);
  }
  return ExcelExport(
      address, [&document, address] { return &document.pIStd_->net_.Map().GetPresent(address); },
      document.pIGph_->gO_.dteFmt_.v_.s_, docFolder, from, to, path);
}

}  // namespace Velmara
