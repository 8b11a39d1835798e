/*
 * Tests ExcelExport end to end: a node is added to a VlxDocF map, readings are appended to its
 * master log in a temporary folder, and the exported workbook is read back with XlsProbe. The
 * checks cover the title rows, headers, one row per log line, cell formats, and the result flags
 * and reasons when the node, log or target folder is missing. Row 0 holds the title, row 1 the
 * node name and time range, and row 2 the column headers. Data starts at row 3: seconds in column
 * 0, a date-formatted cell in column 1, date text in column 2 and readings from column 3.
 */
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

// Returns the UTF-8 text of a cell on sheet 0, or "<no text>" when the cell is absent or not of
// text type 1. A mismatch then shows in the failure message instead of dereferencing null.
std::string Text(const VL::Test::XlsBook& book, int row, int column) {
  const auto* cell = book.At(0, row, column);
  return cell != nullptr && cell->type == 1 ? cell->text : "<no text>";
}

}  // namespace

// Exports node 5, which is present, and node 6, which is not. Node 6 must fail, create no file and
// leave "Error in ExcelExport()" in the captured error log.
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
  // The \r in this pattern is expected to appear as a space in row 1, where the range text is
  // compared against the same pattern written with a space.
  doc.pIGph_->gO_.dteFmt_.v_.s_ = L"%d/%m/%Y\r%H:%M";
  VL::VUC image(260 * 2, 0);
  // The expected first value is decoded from the same image with FromVUC and the first parameter's
  // Range, so it follows the export's own conversion.
  image[1] = 100;
  VL::AppendMasterLog(5, image, dir.Path(), VL::MasterLogKind::Readings);
  VL::InstrPars values;
  VL::FromVUC(VL::ReadingParams(node.Params()), values, image);
  const double first = node.Params()[0]->Range()->ToDouble(values[0]);
  // A window of now ± 60 seconds brackets the single log line appended just above.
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
  // 260 readings plus three leading columns would exceed 256, yet the sheet must report exactly
  // 256 columns.
  EXPECT_EQ(book.sheets.at(0).columns, 256);
  // The four rows are the three heading rows plus the one log line.
  EXPECT_EQ(book.sheets.at(0).rows, 4);
  ASSERT_NE(book.At(0, 3, 3), nullptr);
  EXPECT_EQ(book.At(0, 3, 3)->number, first);
  EXPECT_NE(errors.Text().find("Error in ExcelExport()"), std::string::npos);
}

// The rows come from the master log as it is read: every line in its own row, in order,
// over many blocks of rows, with the date texts of a pattern beyond plain ASCII; a log that
// cannot be read writes nothing and keeps the old file; a first save that fails says why.
TEST(ExcelExport, WritesEachLineOfTheMasterLogInItsRow) {
  const VL::Test::ZoneClock clock(VL::Test::kRomeZone);
  const VL::Test::TempDir dir;
  VL::Test::LoadTestCatalogue(dir);
  VL::VlxDocF doc;
  doc.pIStd_->net_.Map().InsertNew(3, VL::Node(L"K631B5"));
  doc.pIGph_->gO_.dteFmt_.v_.s_ = L"%d·%m %H:%M";
  const VL::Node& node = doc.pIStd_->net_.Map().GetPresent(3);
  const VL::ParList readings = VL::ReadingParams(node.Params());
  const VL::VUC image(VL::ImageSize(readings), 0);
  ASSERT_TRUE(VL::AppendMasterLog(3, image, dir.Path(), VL::MasterLogKind::Readings));
  const std::string line = VL::Test::ReadFile(dir / VL::MasterLogFileName(3));
  // Only the leading time stamp is replaced, so line i starts at kStart + 900·i: kStart, kStart +
  // 900, … kStart + 89100.
  const std::string rest = line.substr(line.find(' '));  // the time stamp text and the image
  constexpr long kStart = 1301180400;                      // 2011-03-27 00:00 in Rome
  constexpr int kLines = 100;                              // more than three blocks of 32 rows
  std::string log;
  for (int i = 0; i < kLines; ++i) log += std::to_string(kStart + 900L * i) + rest;
  dir.Write(VL::MasterLogFileName(3), log);
  // This content must survive the export that finds no log, showing that a failed export leaves an
  // existing target untouched.
  dir.Write("old.xls", "the user's earlier workbook");
  const std::wstring path = (dir / "cella.xls").wstring();

  // The window ends at kStart + 90000, one step past the last line at kStart + 89100, so all 100
  // lines fall inside it.
  const auto result = VL::ExcelExport(3, doc, dir.Path(), kStart, kStart + 900L * kLines, path);
  // No master log exists under "elsewhere", so the result must set noReadings_ and its reason must
  // name that folder.
  const auto noLog = VL::ExcelExport(3, doc, dir.Path() / "elsewhere", kStart, kStart + 900L * kLines,
                                     (dir / "old.xls").wstring());
  // The "none" folder does not exist: the export must fail without setting noReadings_, name the
  // folder in its reason, and not create it.
  const auto noFolder = VL::ExcelExport(3, doc, dir.Path(), kStart, kStart + 900L * kLines,
                                        (dir / "none" / "x.xls").wstring());
  const VL::Test::XlsBook book = VL::Test::ReadXls(path);

  ASSERT_TRUE(result.ok_) << result.reason_;
  EXPECT_EQ(result.samplesRead_, static_cast<std::size_t>(kLines));
  EXPECT_EQ(result.samplesWritten_, static_cast<std::size_t>(kLines));
  EXPECT_EQ(result.paramsRead_, readings.size());
  ASSERT_EQ(book.sheets.size(), 1u);
  // 3 + 100 = 103 rows: the heading rows followed by one row per log line.
  EXPECT_EQ(book.sheets[0].rows, 3 + kLines);
  EXPECT_EQ(book.sheets[0].columns, 3 + static_cast<int>(readings.size()));
  for (int i = 0; i < kLines; ++i) {
    SCOPED_TRACE(i);
    const long t = kStart + 900L * i;
    ASSERT_NE(book.At(0, 3 + i, 0), nullptr);
    EXPECT_EQ(book.At(0, 3 + i, 0)->number, static_cast<double>(t));
    // The middle dot in the pattern checks that date text beyond ASCII reaches the cell unchanged
    // as UTF-8.
    EXPECT_EQ(VL::FromUtf8(Text(book, 3 + i, 2)), VL::HistoryDateText(t, L"%d·%m %H:%M"));
    EXPECT_EQ(book.XfOf(*book.At(0, 3 + i, 1)).numberFormat, "YYYY-MM-DD hh:mm:ss");
  }
  EXPECT_TRUE(noLog.noReadings_);
  EXPECT_NE(noLog.reason_.find("elsewhere"), std::string::npos) << noLog.reason_;
  EXPECT_EQ(VL::Test::ReadFile(dir / "old.xls"), "the user's earlier workbook");
  EXPECT_FALSE(noFolder.ok_);
  EXPECT_FALSE(noFolder.noReadings_);
  EXPECT_NE(noFolder.reason_.find((dir / "none").string()), std::string::npos) << noFolder.reason_;
  EXPECT_FALSE(fs::exists(dir / "none"));
}
