/*
 * Keeps a workbook's sheets together with the style table and shared strings they write into.
 * Saving lays the whole stream out with WorkbookWriter and then hands its pieces to the
 * compound-file writer as a stream named "Workbook". Close drops all of it; after that the sheet
 * count is 0 and saving fails.
 */
#include "export/Workbook.hpp"

#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "base/Utf8.hpp"
#include "export/CompoundFile.hpp"
#include "export/SharedStrings.hpp"
#include "export/StyleTable.hpp"
#include "export/WorkbookWriter.hpp"

namespace Velmara::YExcel {

struct Workbook::Impl {
  StyleTable styles;
  SharedStrings strings;
  std::vector<std::unique_ptr<Worksheet>> sheets;
};

Workbook::Workbook(int sheets) {
  if (sheets < 1 || sheets > MaxSheets)
    throw std::invalid_argument("YExcel::Workbook::Workbook: sheet count must be 1 to 255");
  impl_.reset(new Impl);
  for (int i = 0; i < sheets; ++i)
    impl_->sheets.push_back(
        std::make_unique<Worksheet>(L"Sheet" + std::to_wstring(i + 1), impl_->styles, impl_->strings));
}

Workbook::~Workbook() = default;

int Workbook::SheetCount() const {
  return impl_ ? static_cast<int>(impl_->sheets.size()) : 0;
}

Worksheet* Workbook::Sheet(int index) {
  if (index < 0 || index >= SheetCount()) return nullptr;
  return impl_->sheets[static_cast<std::size_t>(index)].get();
}

bool Workbook::SaveAs(const std::wstring& path) {
  // Cleared first, so a successful save leaves LastError empty.
  lastError_.clear();
  if (!impl_) {
    lastError_ = "the workbook is closed";
    return false;
  }
  try {
    std::vector<const Worksheet*> sheets;
    for (const auto& sheet : impl_->sheets) sheets.push_back(sheet.get());
    // The stream is laid out in full before the file is opened, so a layout failure throws here
    // and SaveCompoundFile is never called.
    const WorkbookStream stream = WorkbookWriter::Stream(sheets, impl_->styles, impl_->strings);
    return SaveCompoundFile(std::filesystem::path(ToUtf8(path)), "Workbook", stream.pieces_, lastError_);
  } catch (const std::bad_alloc&) {
    lastError_ = "not enough memory to lay out the workbook";
  } catch (const std::exception& e) {
    lastError_ = e.what();
  }
  return false;
}

void Workbook::Close() { impl_.reset(); }

}  // namespace Velmara::YExcel
