/*
 * Tests XML file parsing, the wide-text number helpers and field reading from records.
 * ParseXmlFile is driven by a table: each case writes its content into a temporary folder (or
 * writes nothing), parses it, and checks whether a document came back and how the error log
 * begins. WtoI and WtoF are checked against cases with leading spaces, signs, trailing text,
 * exponents, commas and out-of-range values. The RecordReader tests parse a small file, pick out
 * its rec elements and read optional and required fields, expecting thrown errors and log lines
 * that name the file and the record index.
 */
#include "catalogue/XmlParse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "base/Utf8.hpp"
#include "catalogue/RecordReader.hpp"
#include "catalogue/WideNumber.hpp"
#include "catalogue/XmlFields.hpp"

namespace VL = Velmara;

namespace {

// One parse scenario: the input, whether a document is expected, the expected start of the error
// log, and whether the not-found line must appear.
struct ParseCase {
  const char* name;
  const char* content;  // null: no file at all
  bool parsed;
  const char* errorLogStart;  // with "@" standing for the file's path
  bool notFoundLine;          // the parser gave no document at all
};

const ParseCase kParseCases[] = {
    {"WellFormed", "<r><a>1</a></r>", true, "", false},
    {"Malformed", "<r><a>1</r>", false,
     "Fatal Error at file @, line 1, char 10\n    Message: ", false},
    {"NamesASchemaItCannotFind",
     "<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
     "xsi:noNamespaceSchemaLocation=\"nowhere.xsd\"><a>1</a></r>",
     false, "Warning at file ", false},
    {"Missing", nullptr, false, "Fatal Error at file , line 0, char 0\n    Message: ", true},
    {"Doctype",
     "<?xml version=\"1.0\"?>\n<!-- <r> -->\n<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false,
     "Fatal Error at file @, line 3, char 1\n    Message: a DOCTYPE or other declaration is not allowed in a "
     "resource file\n",
     false},
    {"NestedAsDeepAsAllowed",
     "<r a=\"/>\"><!-- <x> --><![CDATA[<y>]]><?p <z>?><e/><d><d><d><d><d><d><d><d><d><d><d><d><d><d><d>"
     "</d></d></d></d></d></d></d></d></d></d></d></d></d></d></d></r>",
     true, "", false},
    {"NestedTooDeep",
     "<r>\n <d><d><d><d><d><d><d><d><d><d><d><d><d><d>\n  <d b='>'><d></d></d>"
     "</d></d></d></d></d></d></d></d></d></d></d></d></d></d></r>",
     false, "Fatal Error at file @, line 3, char 12\n    Message: elements nested deeper than 16\n", false},
};

// Names the case in failure messages.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseXmlFile : public ::testing::TestWithParam<ParseCase> {};

}  // namespace

TEST_P(ParseXmlFile, FailsOnAnyParserReportAndLogsIt) {
  const ParseCase& c = GetParam();
  VL::Test::TempDir dir;
  const auto file = dir / "f.xml";
  // Null content writes nothing, so the path points at no file.
  if (c.content != nullptr) dir.Write("f.xml", c.content);
  // The capture starts after the file is written, so it records only what the parse logs.
  VL::Test::LogCapture errors(VL::ErrorLog());

  const auto parsed = VL::ParseXmlFile(file);

  EXPECT_EQ(parsed->Document() != nullptr, c.parsed);
  std::string start = c.errorLogStart;
  // Only the first "@" is replaced with the path.
  if (const auto at = start.find('@'); at != std::string::npos) start.replace(at, 1, file.string());
  const std::string log = errors.Text();
  // Only the start of the log is compared; the text after "Message: " is left open except in the
  // cases that spell it out.
  EXPECT_EQ(log.substr(0, start.size()), start) << log;
  const std::string notFound = "    " + file.string() + " file not found\n";
  // The not-found line must appear exactly when the case expects it, i.e. only for Missing.
  EXPECT_EQ(log.find(notFound) != std::string::npos, c.notFoundLine) << log;
}

// Each instantiation is named after its case, e.g.
// Cases/ParseXmlFile.FailsOnAnyParserReportAndLogsIt/Doctype.
INSTANTIATE_TEST_SUITE_P(Cases, ParseXmlFile, ::testing::ValuesIn(kParseCases),
                         [](const auto& c) { return std::string(c.param.name); });

// Conversion stops at the first character that cannot continue the number. "1e2" gives 1 as an
// integer but 100 as a double, "12,5" gives 12 because the comma is not a decimal point, and
// eleven nines clamp the integer to 2147483647 (or to -2147483648 when negative) while the double
// stays exact.
TEST(WideNumber, ConvertsTheLeadingNumberLikeTheWideTextFunctions) {
  const struct {
    const wchar_t* text;
    int i;
    double d;
  } cases[] = {
      {L"42", 42, 42},
      {L"  -7.5abc", -7, -7.5},
      {L"+3", 3, 3},
      {L"", 0, 0},
      {L"abc", 0, 0},
      {L"1e2", 1, 100},
      {L"12,5", 12, 12},
      {L"99999999999", 2147483647, 99999999999.0},
      {L"-99999999999", -2147483647 - 1, -99999999999.0},
      {L"4\u00b0", 4, 4},
  };

  for (const auto& c : cases) {
    EXPECT_EQ(VL::WtoI(c.text), c.i) << VL::ToUtf8(c.text);
    EXPECT_DOUBLE_EQ(VL::WtoF(c.text), c.d) << VL::ToUtf8(c.text);
  }
}

// Text keeps the surrounding spaces of " k ". OptInt finds n inside the nested deep element. An
// empty element reads as 0.0 rather than as absent. Flag is true for an empty element and also for
// one whose text is "0". Texts collects t from rec and from the nested x, in document order.
TEST(RecordReader, ReadsEachFieldKind) {
  VL::Test::TempDir dir;
  const auto file =
      dir.Write("f.xml",
                "<r><rec><id> k </id><deep><n>12</n></deep><empty/><flag/><t>a</t><x><t>b</t></x>"
                "<flagText>0</flagText></rec></r>");
  const auto parsed = VL::ParseXmlFile(file);
  ASSERT_NE(parsed->Document(), nullptr);
  const auto records = VL::ElementsNamed(parsed->Document(), u"rec");
  ASSERT_EQ(records.size(), 1u);
  const std::wstring name = L"f.xml";
  // The last argument is the record index that error messages report, as the next test shows with
  // "record 1".
  const VL::RecordReader rec(*records[0], name, 0);

  EXPECT_EQ(rec.Text(u"id"), L" k ");
  EXPECT_EQ(rec.OptInt(u"n"), 12);
  EXPECT_EQ(rec.OptDecimal(u"empty"), 0.0);
  EXPECT_FALSE(rec.OptInt(u"absent").has_value());
  EXPECT_TRUE(rec.Flag(u"flag"));
  EXPECT_TRUE(rec.Flag(u"flagText"));
  EXPECT_FALSE(rec.Flag(u"absent"));
  EXPECT_EQ(rec.Texts(u"t"), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_TRUE(rec.Texts(u"absent").empty());
}

// The first rec has no id element at all; the second has empty id and t elements.
TEST(RecordReader, MissingOrEmptyRequiredFieldIsAnErrorNamingThePlace) {
  VL::Test::TempDir dir;
  const auto file = dir.Write("f.xml", "<r><rec/><rec><id/><t/></rec></r>");
  const auto parsed = VL::ParseXmlFile(file);
  const auto records = VL::ElementsNamed(parsed->Document(), u"rec");
  const std::wstring name = L"f.xml";
  const VL::RecordReader first(*records[0], name, 0);
  const VL::RecordReader second(*records[1], name, 1);
  VL::Test::LogCapture errors(VL::ErrorLog());

  EXPECT_THROW(first.Text(u"id"), std::runtime_error);
  EXPECT_THROW(second.Text(u"id"), std::runtime_error);
  EXPECT_THROW(second.Texts(u"t"), std::runtime_error);
  EXPECT_THROW(first.Require(u"doc"), std::runtime_error);
  // Require accepts the empty id of the second record, so it checks only that the field is
  // present; Text and Texts also reject an empty value.
  second.Require(u"id");

  // The log line is indented by four spaces and names the file, the record index and the field.
  EXPECT_NE(errors.Text().find("    f.xml, record 1: field \"id\" missing or empty\n"),
            std::string::npos)
      << errors.Text();
}
