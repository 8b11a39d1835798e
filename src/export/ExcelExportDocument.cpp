#include "export/ExcelExport.hpp"

#include <stdexcept>

#include "base/TimeStamp.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/DictTokens.hpp"
#include "document/VlxDocF.hpp"
#include "history/HistoryReader.hpp"
#include "history/HistoryTime.hpp"
#include "network/MAP.hpp"

namespace Velmara {

ExcelExportResult ExcelExport(int address, const VlxDocF& document,
                              const std::filesystem::path& docFolder, long from, long to,
                              const std::wstring& path) {
  return WriteHistoryWorkbook(
      [&] {
        if (!document.pIGph_) throw std::logic_error("a document without graph options");
        const Node& node = document.pIStd_->net_.Map().GetPresent(address);
        ExcelExportInput input;
        input.dateFormat_ = document.pIGph_->gO_.dteFmt_.v_.s_;
        input.texts_.title_ = ExcelTitleText(Translate(CTW_Application_Name), NowSeconds());
        input.texts_.period_ = HistoryPeriodText(node.Opt().nm_, Translate(CTW_Gr_from),
                                                 Translate(CTW_Gr_to), from, to, input.dateFormat_);
        input.texts_.timeHeader_ = Translate(CTW_Gr_Time);
        input.readHistory_ = [&node, &docFolder, address, from, to] {
          return ReadHistory(node, address, from, to, docFolder, true);
        };
        return input;
      },
      from, path);
}

}  // namespace Velmara
