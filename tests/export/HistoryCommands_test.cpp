/*
 * Runs the tool's export and history commands on a document saved by the fixture, as a command
 * line would. SetUp writes the document with language 1 and a node at address 5, adds one readings
 * record for that node to the master log in the same folder, and then switches the current
 * language back to 0. The tests then check that the workbook texts, the exit codes, the printed
 * summary and the language in effect after the history command all follow the document's language.
 */
#include "HistoryCommands.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HistoryFakes.hpp"
#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "XlsProbe.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/ParamLists.hpp"
#include "document/PortableSerialize.hpp"
#include "document/VlxDocF.hpp"
#include "history/MasterLog.hpp"
#include "network/MAP.hpp"

namespace VL = Velmara;

namespace {

// The strings are taken by value so that data() yields writable buffers that live through the
// call. Standard output is captured and handed back through out when one is given, and the
// command's return code is returned.
int RunTool(int (*command)(int, char**), std::vector<std::string> args, std::string* out = nullptr) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  const int code = command(static_cast<int>(argv.size()), argv.data());
  const std::string printed = testing::internal::GetCapturedStdout();
  if (out != nullptr) *out = printed;
  return code;
}

// The tool's history commands load the document the way the windows do, language included.
class HistoryCommandsTest : public ::testing::Test {
 protected:
  // Points NORVANE_XML at the test catalogue, saves a document whose language is 1 with node 5,
  // and appends one readings record of all-zero values for that node to the master log in dir_.
  void SetUp() override {
    ::setenv("NORVANE_XML", VL::Test::UseTestCatalogue().c_str(), 1);
    VL::VlxDocF doc;
    doc.pIStd_->lng_ = 1;  // Italian
    VL::Node node(L"K631B5");
    doc.pIStd_->net_.Map().InsertNew(5, node);
    ASSERT_TRUE(VL::PortableSerialize(doc, VL::FromUtf8(docPath_), true));
    VL::InstrPars values;
    const VL::ParList readings = VL::ReadingParams(node.Params());
    VL::FromVUC(readings, values, VL::VUC(VL::ImageSize(readings), 0));
    ASSERT_TRUE(VL::AppendMasterLog(5, readings, values, dir_.Path(), VL::MasterLogKind::Readings));
    // Reset after saving, so a command can only reach language 1 by reading it from the document.
    VL::SetCurrentLanguage(0);
  }
  void TearDown() override { VL::SetCurrentLanguage(0); }

  VL::Test::TempDir dir_;
  std::string docPath_ = (dir_ / "cella.vlxd").string();
};

TEST_F(HistoryCommandsTest, WorkbookTextsFollowTheDocumentsLanguage) {
  const std::string xls = (dir_ / "cella.xls").string();

  const int code = RunTool(VL::Tool::RunExportXlsCommand, {docPath_, "5", "--from", "1", "--to", "4000000000", xls});

  ASSERT_EQ(code, 0);
  const VL::Test::XlsBook book = VL::Test::ReadXls(xls);
  ASSERT_NE(book.At(0, 2, 2), nullptr);
  // The test catalogue's language-1 text for the time header.
  EXPECT_EQ(book.At(0, 2, 2)->text, "IT CTW_Gr_Time");
  ASSERT_NE(book.At(0, 1, 0), nullptr);
  EXPECT_NE(book.At(0, 1, 0)->text.find(" IT CTW_Gr_from "), std::string::npos) << book.At(0, 1, 0)->text;
  // Title, subtitle, header and the single logged reading.
  EXPECT_EQ(book.sheets.at(0).rows, 4);
}

TEST_F(HistoryCommandsTest, ExportCountsTheReadingsAndWritesNothingForAnEmptyPeriod) {
  const std::string xls = (dir_ / "cella.xls").string();
  const std::string empty = (dir_ / "vuota.xls").string();
  std::string said;

  const int code = RunTool(VL::Tool::RunExportXlsCommand, {docPath_, "5", "--from", "1", "--to", "4000000000", xls}, &said);
  // A period from second 1 to second 2 holds no readings. The command returns 1 and writes no
  // file.
  const int none = RunTool(VL::Tool::RunExportXlsCommand, {docPath_, "5", "--from", "1", "--to", "2", empty});

  EXPECT_EQ(code, 0);
  EXPECT_NE(said.find("written " + xls + ": 1 reading\n"), std::string::npos) << said;
  EXPECT_EQ(none, 1);
  EXPECT_FALSE(std::filesystem::exists(empty));
}

TEST_F(HistoryCommandsTest, HistoryRunsInTheDocumentsLanguage) {
  std::string csv;

  const int code = RunTool(VL::Tool::RunHistoryCommand, {docPath_, "5", "--from", "1", "--to", "4000000000", "--all"}, &csv);

  EXPECT_EQ(code, 0);
  // The history command leaves the document's language in effect.
  EXPECT_EQ(VL::CurrentLanguage(), 1);
  EXPECT_NE(csv.find("seconds,date,"), std::string::npos) << csv;
}

}  // namespace
