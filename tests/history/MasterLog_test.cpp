/*
 * Tests the master log writer. MasterLogFileName gives the per-instrument file name.
 * AppendMasterLog writes one stamped line per call into that file under a given folder, either
 * from raw bytes or from a parameter list with its values. Lines splits the file back into lines,
 * and Stamped checks each line's prefix of epoch seconds, time and date before the expected tail.
 * Failures return false and leave a text in the error log, captured through LogCapture.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <vector>

#include "HistoryFakes.hpp"
#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "catalogue/ParamLists.hpp"
#include "history/MasterLog.hpp"

namespace SC = Velmara;
using Velmara::Test::ReadFile;

namespace {

// A last line without a newline is still returned, and a trailing newline adds no empty line, so a
// torn last line counts as one line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// "seconds HH:MM:SS MM/DD/YY" followed by tail.
bool Stamped(const std::string& line, const std::string& tail) {
  // i ends after the leading run of digits, which are the epoch seconds.
  std::size_t i = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  // Each 9 in the shape stands for any digit; every other character must match exactly.
  const std::string shape = " 99:99:99 99/99/99";
  // No leading digits fails. The length check also keeps the character loop and the tail
  // comparison within the line.
  if (i == 0 || line.size() != i + shape.size() + tail.size()) return false;
  for (std::size_t k = 0; k < shape.size(); ++k) {
    const char c = line[i + k];
    if (shape[k] == '9' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[k]) return false;
  }
  return line.substr(i + shape.size()) == tail;
}

TEST(MasterLog, FileNameHasTheAddressInAtLeastFourDigits) {
  struct Case {
    int address;
    const char* name;
  };
  // Addresses are zero-padded to four digits; 12345 keeps all five.
  const Case cases[] = {{7, "VL_Master_Log_0007.txt"}, {12, "VL_Master_Log_0012.txt"}, {255, "VL_Master_Log_0255.txt"},
                        {12345, "VL_Master_Log_12345.txt"}};
  for (const auto& c : cases) EXPECT_EQ(SC::MasterLogFileName(c.address), c.name);
}

TEST(MasterLog, ReadingsAndSettingsLinesShareTheFileAndDifferBySeparator) {
  Velmara::Test::TempDir dir;

  // Both calls write to the same file. The kind only picks the separator, " : " for readings and "
  // ; " for settings. Bytes follow as upper-case hex with no gaps, so 00, AB and 0F give 00AB0F.
  const bool readings = SC::AppendMasterLog(12, {0x00, 0xAB, 0x0F}, dir.Path(), SC::MasterLogKind::Readings);
  const bool settings = SC::AppendMasterLog(12, {0xFF}, dir.Path(), SC::MasterLogKind::Settings);

  EXPECT_TRUE(readings);
  EXPECT_TRUE(settings);
  const std::string text = ReadFile(dir / "VL_Master_Log_0012.txt");
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 2u) << text;
  EXPECT_TRUE(text.ends_with("\n"));
  EXPECT_TRUE(Stamped(lines[0], " : 00AB0F")) << lines[0];
  EXPECT_TRUE(Stamped(lines[1], " ; FF")) << lines[1];
}

TEST(MasterLog, TornLastLineIsEndedBeforeTheNextOne) {
  Velmara::Test::TempDir dir;
  // The second line has no final newline, as if a write had stopped halfway.
  dir.Write("VL_Master_Log_0007.txt", "1300000000 10:00:00 03/13/11 : 0102\n1300000060 10:01:00 03/13/11 : 01");

  // The append must first end the torn line; otherwise the new record would be glued onto it.
  SC::AppendMasterLog(7, {0x05}, dir.Path(), SC::MasterLogKind::Readings);

  const std::string text = ReadFile(dir / "VL_Master_Log_0007.txt");
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 3u) << text;
  EXPECT_EQ(lines[1], "1300000060 10:01:00 03/13/11 : 01");  // stays one bad line
  EXPECT_TRUE(Stamped(lines[2], " : 05")) << lines[2];
  EXPECT_TRUE(text.ends_with("\n"));
}

TEST(MasterLog, LineThatCannotBeWrittenLeavesAnErrorEntry) {
  Velmara::Test::TempDir dir;
  Velmara::Test::LogCapture errors(Velmara::ErrorLog());

  // The folder does not exist, so the file cannot be opened.
  const bool written = SC::AppendMasterLog(7, {0x05}, dir / "missing-folder", SC::MasterLogKind::Readings);

  EXPECT_FALSE(written);
  // The entry must both say that the write failed and name the file.
  EXPECT_NE(errors.Text().find(" Impossible to write the master log "), std::string::npos);
  EXPECT_NE(errors.Text().find("VL_Master_Log_0007.txt"), std::string::npos);
}

// The line holds the values encoded again: a bit the list does not use stays clear even
// when the instrument sent it set.
TEST(MasterLog, RegistrationLineHoldsTheValuesEncodedAgain) {
  Velmara::Test::TempDir dir;
  const Velmara::ParList params = Velmara::Test::FakeParams({{L"UChr", true}, {L"Bit", true}, {L"Bit", true}});
  Velmara::InstrPars values;
  Velmara::FromVUC(params, values, {0x2A, 0xFE});  // bit 0 clear, bit 1 set, bits 2-7 unused

  const bool written = SC::AppendMasterLog(3, params, values, dir.Path(), SC::MasterLogKind::Readings);

  EXPECT_TRUE(written);
  const auto lines = Lines(ReadFile(dir / "VL_Master_Log_0003.txt"));
  ASSERT_EQ(lines.size(), 1u);
  // 0x2A passes through unchanged. Of 0xFE only bit 1, which the list uses, comes back, giving 02.
  EXPECT_TRUE(Stamped(lines[0], " : 2A02")) << lines[0];
}

TEST(MasterLog, ValuesThatDoNotFitTheListLeaveAnErrorEntryAndNoLine) {
  Velmara::Test::TempDir dir;
  Velmara::Test::LogCapture errors(Velmara::ErrorLog());
  const Velmara::ParList params = Velmara::Test::FakeParams({{L"UChr", true}, {L"Bit", true}});
  // One value is given against a list of two parameters.
  const Velmara::InstrPars oneValue(1);

  const bool written = SC::AppendMasterLog(3, params, oneValue, dir.Path(), SC::MasterLogKind::Settings);

  EXPECT_FALSE(written);
  // Nothing is created, not even an empty file, when the values do not fit the list.
  EXPECT_FALSE(std::filesystem::exists(dir / "VL_Master_Log_0003.txt"));
  EXPECT_NE(errors.Text().find("master log of instrument nr. 3"), std::string::npos) << errors.Text();
}

}  // namespace
