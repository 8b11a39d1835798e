/*
 * Tests the export command's order of dialogs and the message it builds from an export result.
 * FakeUi scripts the answer of each step through the callbacks of an ExcelExportCommandUi, and
 * records which callbacks ran, the proposed file name and every message told.
 * RunExcelExportCommand is driven with a small file-name function. ExcelExportMessageOf is checked
 * on its own against a table of results, and ExcelExportFileName against a fixed instant.
 */
#include "dialogs/ExcelExportCommand.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "HistoryFakes.hpp"
#include "TestCatalogue.hpp"
#include "network/Node.hpp"

namespace VL = Velmara;
using Kind = VL::ExcelExportMessage::Kind;

namespace {

// A scripted run of the command: what each window answers and what happened.
struct FakeUi {
  // With these defaults every step succeeds, so a test changes one field to make only that step
  // cancel.
  int address = 7;
  std::optional<VL::PickedPeriod> period = VL::PickedPeriod{100, 200, false};
  std::wstring path = L"/tmp/out.xls";
  // A successful result with 2 parameters and 10 samples, all 10 written, which stays within the
  // sheet limits and so ends in a plain beep.
  VL::ExcelExportResult result{true, "", 2, 10, 10};

  std::vector<std::string> calls;
  std::wstring proposed;
  std::vector<VL::ExcelExportMessage> told;

  VL::ExcelExportCommandUi Ui() {
    VL::ExcelExportCommandUi ui;
    ui.pickInstrument_ = [this] {
      calls.push_back("instrument");
      return address;
    };
    ui.pickPeriod_ = [this] {
      calls.push_back("period");
      return period;
    };
    ui.pickFile_ = [this](const std::wstring& name) {
      calls.push_back("file");
      proposed = name;
      return path;
    };
    // Each wide character of the path is converted to char so the call can be logged as one
    // string; the ASCII test paths read back unchanged.
    ui.export_ = [this](int a, long from, long to, const std::wstring& p) {
      calls.push_back("export " + std::to_string(a) + " " + std::to_string(from) + " " +
                      std::to_string(to) + " " + std::string(p.begin(), p.end()));
      return result;
    };
    ui.tell_ = [this](const VL::ExcelExportMessage& m) { told.push_back(m); };
    return ui;
  }
};

// The file-name function handed to the command; it receives the picked address, so the proposed
// name shows that it was called with 7.
std::wstring Name(int address) { return L"name" + std::to_wstring(address) + L".xls"; }

}  // namespace

TEST(ExcelExportCommand, ProposesTheAddressModelAndLocalTimeAsFileName) {
  VL::Test::UseTestCatalogue();
  const VL::Test::RomeClock clock;
  const VL::Node node(L"K631B5");

  // The address 7 is zero-padded to three digits, followed by the model code and the local time of
  // the given seconds, with underscores between the parts.
  EXPECT_EQ(VL::ExcelExportFileName(node, 7, 1299225903), L"007_K631B5_2011_03_04_09_05_03.xls");
}

TEST(ExcelExportCommand, RunsPickPeriodFileExportAndTellsTheOutcome) {
  FakeUi fake;

  VL::RunExcelExportCommand(fake.Ui(), Name);

  // After the three picks the export receives the picked address, both ends of the period in
  // seconds and the path the file dialog returned, in that order.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"instrument", "period", "file",
                                                  "export 7 100 200 /tmp/out.xls"}));
  EXPECT_EQ(fake.proposed, L"name7.xls");
  ASSERT_EQ(fake.told.size(), 1u);
  EXPECT_EQ(fake.told[0].kind_, Kind::Beep);
}

TEST(ExcelExportCommand, CancelledPicksEndQuietlyAndACancelledFileDialogThrows) {
  FakeUi noInstrument;
  // An address of 0 counts as a cancelled instrument pick, and an empty optional as a cancelled
  // period; both stop the command with no message told.
  noInstrument.address = 0;
  FakeUi noPeriod;
  noPeriod.period.reset();
  FakeUi noFile;
  noFile.path.clear();

  VL::RunExcelExportCommand(noInstrument.Ui(), Name);
  VL::RunExcelExportCommand(noPeriod.Ui(), Name);

  EXPECT_EQ(noInstrument.calls, (std::vector<std::string>{"instrument"}));
  EXPECT_EQ(noPeriod.calls, (std::vector<std::string>{"instrument", "period"}));
  EXPECT_TRUE(noInstrument.told.empty() && noPeriod.told.empty());
  // An empty path from the file dialog is not a quiet end: the command throws before exporting, so
  // no export appears in the calls.
  try {
    VL::RunExcelExportCommand(noFile.Ui(), Name);
    FAIL() << "no error for a cancelled file dialog";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "length of file name==0");
  }
  EXPECT_EQ(noFile.calls, (std::vector<std::string>{"instrument", "period", "file"}));
}

TEST(ExcelExportCommand, MessagesSayWhatTheSheetLimitsLeftOutAndWhyAFailureHappened) {
  struct Case {
    const char* what;
    VL::ExcelExportResult result;
    VL::ExcelExportMessage message;
  };
  VL::ExcelExportResult empty;
  empty.noReadings_ = true;
  VL::ExcelExportResult noLog = empty;
  noLog.reason_ = "cannot open the master log /d/VL_Master_Log_0007.txt: No such file or directory";
  // The sheet takes the first 253 parameters and 65533 samples, and anything past either is
  // counted as left out: 300 parameters leave 300 - 253 = 47, and 70000 samples leave 70000 -
  // 65533 = 4467. Hitting a limit turns the beep into an information box. With no readings, a
  // reason_ is added on a second line in parentheses. A failed result gives an error box with its
  // reason, or "unknown failure".
  const Case cases[] = {
      {"complete", {true, "", 253, 65533, 65533}, {Kind::Beep, L"65533 readings written to /tmp/out.xls."}},
      {"one reading", {true, "", 2, 1, 1}, {Kind::Beep, L"1 reading written to /tmp/out.xls."}},
      {"too many parameters", {true, "", 300, 10, 10},
       {Kind::Information, L"10 readings written to /tmp/out.xls.\n"
                           L"The sheet holds the first 253 of 300 parameters (47 left out)."}},
      {"too many samples", {true, "", 3, 70000, 65533},
       {Kind::Information, L"65533 readings written to /tmp/out.xls.\n"
                           L"The sheet holds the first 65533 of 70000 samples (4467 left out): "
                           L"export a shorter period for the rest."}},
      {"both", {true, "", 254, 65534, 65533},
       {Kind::Information, L"65533 readings written to /tmp/out.xls.\n"
                           L"The sheet holds the first 253 of 254 parameters (1 left out).\n"
                           L"The sheet holds the first 65533 of 65534 samples (1 left out): "
                           L"export a shorter period for the rest."}},
      {"no readings", empty,
       {Kind::Information, L"No readings to export in this period: no workbook was written."}},
      {"no master log", noLog,
       {Kind::Information, L"No readings to export in this period: no workbook was written.\n"
                           L"(cannot open the master log /d/VL_Master_Log_0007.txt: No such file or directory)"}},
      {"failed", {false, "the workbook cannot be written: Permission denied", 0, 0},
       {Kind::Error, L"The workbook was not written: the workbook cannot be written: Permission denied."}},
      {"failed without a reason", {false, "", 0, 0},
       {Kind::Error, L"The workbook was not written: unknown failure."}},
  };
  // SCOPED_TRACE names the failing case, since all the cases share one assertion.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);

    EXPECT_EQ(VL::ExcelExportMessageOf(c.result, L"/tmp/out.xls"), c.message);
  }
}
