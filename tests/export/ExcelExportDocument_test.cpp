#include "export/ExcelExport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HistoryFakes.hpp"
#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "XlsProbe.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/ParamLists.hpp"
#include "document/VlxDocF.hpp"
#include "history/HistoryTime.hpp"
#include "network/MAP.hpp"
#include "history/MasterLog.hpp"

namespace fs = std::filesystem;
namespace VL = Velmara;

namespace {

std::string Text(const VL::Test::XlsBook& book, int row, int column) {
  const auto* cell = book.At(0, row, column);
  return cell != nullptr && cell->type == 1 ? cell->text : "<no text>";
}

}  // namespace

TEST(ExcelExport, ExportsEveryReadingOfTheDocumentsNode) {
  const VL::Test::RomeClock clock;
  const VL::Test::TempDir dir;
  VL::Test::LoadTestCatalogue(dir, 520);  // KBIG: 260 readings, every other one a setting
  VL::VlxDocF doc;
  VL::Node node(L"KBIG");
  VL::NodeOpt opt = node.Opt();
  opt.nm_ = L"Cella 5";
  node.SetOpt(opt);
  node.VIPOPlt()[0].pltTextOpt_ = L"Prima";
  doc.pIStd_->net_.Map().InsertNew(5, node);
  doc.pIGph_->gO_.dteFmt_.v_.s_ = L"%d/%m/%Y\r%H:%M";
  VL::VUC image(260 * 2, 0);
  image[1] = 100;
  VL::AppendMasterLog(5, image, dir.Path(), VL::MasterLogKind::Readings);
  VL::InstrPars values;
  VL::FromVUC(VL::ReadingParams(node.Params()), values, image);
  const double first = node.Params()[0]->Range()->ToDouble(values[0]);
  const long now = static_cast<long>(VL::NowSeconds());
  const std::wstring path = (dir / "cella.xls").wstring();
  const VL::Test::LogCapture errors(VL::ErrorLog());

  const auto result = VL::ExcelExport(5, doc, dir.Path(), now - 60, now + 60, path);
  const auto missing =
      VL::ExcelExport(6, doc, dir.Path(), now - 60, now + 60, (dir / "no.xls").wstring());
  const VL::Test::XlsBook book = VL::Test::ReadXls(path);

  ASSERT_TRUE(result.ok_) << result.reason_;
  EXPECT_FALSE(missing.ok_);
  EXPECT_FALSE(fs::exists(dir / "no.xls"));
  EXPECT_TRUE(Text(book, 0, 0)
                  .starts_with(VL::ToUtf8(VL::Translate(VL::CTW_Application_Name)) +
                               " - doc K650B4 rev 10.01 - "));
  EXPECT_EQ(VL::FromUtf8(Text(book, 1, 0)), L"Cella 5 " + VL::Translate(VL::CTW_Gr_from) + L" " +
                                                VL::HistoryDateText(now - 60, L"%d/%m/%Y %H:%M") +
                                                L" " + VL::Translate(VL::CTW_Gr_to) + L" " +
                                                VL::HistoryDateText(now + 60, L"%d/%m/%Y %H:%M"));
  EXPECT_EQ(VL::FromUtf8(Text(book, 2, 2)), VL::Translate(VL::CTW_Gr_Time));
  EXPECT_EQ(Text(book, 2, 3), "Prima");
  EXPECT_EQ(VL::FromUtf8(Text(book, 2, 4)), node.Params()[2]->StatusText());
  EXPECT_EQ(book.sheets.at(0).columns, 256);
  EXPECT_EQ(book.sheets.at(0).rows, 4);
  ASSERT_NE(book.At(0, 3, 3), nullptr);
  EXPECT_EQ(book.At(0, 3, 3)->number, first);
  EXPECT_NE(errors.Text().find("Error in ExcelExport()"), std::string::npos);
}
