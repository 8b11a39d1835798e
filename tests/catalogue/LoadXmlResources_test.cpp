/*
 * Tests LoadXmlResources, which reads a folder of XML resource files and returns an empty string
 * on success or a failure text. Each fault case starts from the complete ResourceSet, replaces or
 * removes some files, and writes them to a fresh temporary folder. It then checks the returned
 * text, a note in the error log, and that no languages, instruments or parameters remain loaded.
 * Separate tests cover the success log, an empty folder, a program token registered twice, and a
 * failure clearing an earlier good load.
 */
#include "catalogue/LoadXmlResources.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LogCapture.hpp"
#include "ResourceSet.hpp"
#include "TempDir.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/ParamTables.hpp"

namespace VL = Velmara;
using VL::Test::El;
using VL::Test::XmlFile;

namespace {

// Returned for faults that have no more specific message; the details appear only in the error
// log.
constexpr const char* kUnexpected =
    "Unexpected error loading XML resources!!! Closing the application";

// Writes the set into dir and converts the wide result to UTF-8, so it compares with the narrow
// expected texts.
std::string Load(const VL::Test::ResourceSet& set, VL::Test::TempDir& dir) {
  return VL::ToUtf8(VL::LoadXmlResources(set.Write(dir), false));
}

// A translation file for one language with one token fewer than the list.
std::string ShortTranslations(const VL::Test::ResourceSet& set) {
  // Dropping the last token leaves one translation fewer than the token list. The loader reports
  // this as a count mismatch.
  auto tokens = set.Tokens();
  tokens.pop_back();
  return VL::Test::TranslationFile(tokens, "IT ");
}

// errorNote is searched for with find. An empty note therefore always matches, and a partial note
// such as "Warning at file " matches whatever path follows it.
struct FaultCase {
  const char* name;
  std::vector<std::pair<const char*, std::string>> files;  // replacements; empty removes
  std::string result;                                      // the returned text
  std::string errorNote;  // what the error log holds besides the returned text
};

// Every field except the id is fixed, so three records built with "G1" differ only in that
// repeated key.
std::string Group(const std::string& id) {
  return El("group", El("groupId", id) + El("groupDlg", "TK_G1") + El("groupUser", "TK_G1") +
                         El("groupSlDy", "g"));
}

// With withDoc false the doc element is left out, and the loader requires that field.
std::string Instrument(const std::string& code, bool withDoc) {
  return El("instrument", El("instrId", code) + El("alarmDefault", "TK_ALDEF") +
                              (withDoc ? El("doc", "") : "") + El("s", "K6") + El("ver", "1") +
                              El("rev", "3"));
}

// extra is appended inside the param element; it is used to add an optional parRem.
std::string Par(const std::string& id, const std::string& type, const std::string& sub,
                const std::string& extra = "") {
  return El("param", El("parId", id) + El("parTy", type) + El("parSt", "TK_ST_P_T") +
                         El("parDlg", "TK_DLG_P_T") + El("parUser", "TK_USER_P_T") +
                         El("parCMemo", "m") + El("parSlDy", "s") + El("parSubGroup", sub) + extra);
}

// The cases are built from a default ResourceSet, so token counts and lists match the set each
// test starts from.
std::vector<FaultCase> FaultCases() {
  const VL::Test::ResourceSet set;
  std::vector<std::string> withoutOne;
  for (const auto& t : set.Tokens())
    if (t != "CTW_LS_lost_link") withoutOne.push_back(t);
  const std::string group = XmlFile("g", Group("G1") + Group("G1") + Group("G1"));
  std::string deep;
  // 100000 opening g tags nest far deeper than the limit of 16 named in the expected message.
  for (int i = 0; i < 100000; ++i) deep += "<g>";
  const std::string remFile =
      XmlFile("r", El("rem", El("remId", "R1") + El("remUser", "TK_R1")) +
                       El("rem", El("remId", "R1") + El("remUser", "TK_R2")));
  // The two rem ids differ, so the only fault is a schema location naming a file that is never
  // written. The loader reports this as a warning and still fails the load.
  const std::string remWithSchema =
      "<?xml version=\"1.0\"?>\n<rems xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:noNamespaceSchemaLocation=\"missing.xsd\">" +
      El("rem", El("remId", "R1") + El("remUser", "TK_R1")) +
      El("rem", El("remId", "R2") + El("remUser", "TK_R2")) + "</rems>\n";
  // The sub-group names group G9, which no group record defines.
  const std::string subGroup =
      XmlFile("s", El("groupSub", El("groupSubId", "S1") + El("groupSubGroup", "G9") +
                                      El("groupSubDlg", "TK_S1") + El("groupSubUser", "TK_S1") +
                                      El("groupSubSlDy", "s1")));
  const std::string badToken =
      XmlFile("g", El("group", El("groupId", "G1") + El("groupDlg", "TK_NOPE") +
                                   El("groupUser", "TK_G1") + El("groupSlDy", "g")));
  // K631B5 appears first and last among six models, so the repetition list names it once.
  const std::string models =
      XmlFile("i", Instrument("K631B5", true) + Instrument("K632B1", true) +
                       Instrument("K633B1", true) + Instrument("K634B1", true) +
                       Instrument("K635B1", true) + Instrument("K631B5", true));
  const std::string alarms =
      XmlFile("a", El("alarm", El("alId", "A0") + El("alText", "TK_AL0")) +
                       El("alarm", El("alId", "A0") + El("alText", "TK_AL1")));
  // A table's repetition failure is the table name, followed by this text, followed by the list
  // from its RepetitionText.
  const std::string repeated =
      " unique keys repeated!!! Closing the application. Repetition list: ";
  // For TranslationCountWrong with N tokens, the note reads "N-1 translations for N tokens".
  // ParamTypeUnknown uses lower-case tper, so value types are matched case-sensitively against
  // Tper. Where errorNote is empty, only the logged result text is checked.
  return {
      {"LanguageFileMissing",
       {{"chkTrTo_it.xml", ""}},
       "Dictionary load failed!!! Closing the application",
       "chkTrTo_it.xml file not found\n"},
      {"ProgramTokenNotListed",
       {{"tblToTranslate.xml", VL::Test::TokenFile(withoutOne)},
        {"chkTrTo_en.xml", VL::Test::TranslationFile(withoutOne, "EN ")},
        {"chkTrTo_it.xml", VL::Test::TranslationFile(withoutOne, "IT ")}},
       "Dictionary completeness failed!!! Closing the application",
       ""},
      {"TranslationCountWrong",
       {{"chkTrTo_it.xml", ShortTranslations(set)}},
       kUnexpected,
       "chkTrTo_it.xml: " + std::to_string(set.Tokens().size() - 1) + " translations for " +
           std::to_string(set.Tokens().size()) + " tokens\n"},
      {"GroupKeyThreeTimes", {{"chkGroup.xml", group}}, "Group" + repeated + "'G1','G1'", ""},
      {"GroupTokenNotInDictionary",
       {{"chkGroup.xml", badToken}},
       kUnexpected,
       "names an unknown token 'TK_NOPE'"},
      {"SubGroupNamesNoGroup",
       {{"chkGroupSub.xml", subGroup}},
       kUnexpected,
       "chkGroupSub.xml, record 0: field \"groupSubGroup\" names an unknown key 'G9'\n"},
      {"RemKeyRepeated", {{"chkRem.xml", remFile}}, "Rem" + repeated + "'R1'", ""},
      {"RemFileNamesMissingSchema",
       {{"chkRem.xml", remWithSchema}},
       "Rem load failed!!! Closing the application",
       "Warning at file "},
      {"ParamTypeUnknown",
       {{"chkParam.xml", XmlFile("p", Par("P_T", "tper", "S1"))}},
       kUnexpected,
       "names an unknown value type 'tper'"},
      {"ParamSubGroupUnknown",
       {{"chkParam.xml", XmlFile("p", Par("P_T", "Tper", "S9"))}},
       kUnexpected,
       "names an unknown key 'S9'"},
      {"ParamRemUnknown",
       {{"chkParam.xml", XmlFile("p", Par("P_T", "Tper", "S1", El("parRem", "R9")))}},
       kUnexpected,
       "names an unknown key 'R9'"},
      {"ParamKeyRepeated",
       {{"chkParam.xml", XmlFile("p", Par("P_T", "Tper", "S1") + Par("P_X", "Hmty", "S1") +
                                          Par("P_T", "Prsr", "S2"))}},
       "Parameter" + repeated + "'P_T'",
       ""},
      {"ParamFileMalformed",
       {{"chkParam.xml", "<params><param></params>"}},
       "Parameter load failed!!! Closing the application",
       "Fatal Error at file "},
      {"ParamFileWithDoctype",
       {{"chkParam.xml", "<!DOCTYPE params [<!ENTITY a \"aaaaaaaa\">]><params>&a;&a;</params>"}},
       "Parameter load failed!!! Closing the application",
       "chkParam.xml, line 1, char 1\n    Message: a DOCTYPE or other declaration is not allowed"},
      {"GroupFileNestedTooDeep",
       {{"chkGroup.xml", "<groups>" + deep + "</groups>"}},
       "Group load failed!!! Closing the application",
       "chkGroup.xml, line 1, char 54\n    Message: elements nested deeper than 16\n"},
      {"ParamRequiredFieldEmpty",
       {{"chkParam.xml", XmlFile("p", El("param", "<parId/>" + El("parTy", "Tper")))}},
       kUnexpected,
       "chkParam.xml, record 0: field \"parId\" missing or empty\n"},
      {"InstrumentWithoutDoc",
       {{"chkInstr.xml", XmlFile("i", Instrument("K631B5", false))}},
       kUnexpected,
       "field \"doc\" missing or empty"},
      {"InstrumentCodeRepeated",
       {{"chkInstr.xml", models}},
       "Instrument" + repeated + "'K631B5'",
       ""},
      {"AlarmKeyRepeated", {{"chkAlarm.xml", alarms}}, kUnexpected, "alarm key 'A0' repeated"},
      {"LinkNamesNoParameter",
       {{"chkInstrPar.xml",
         XmlFile("l", El("instrParRef", El("instrRef", "K631B5") + El("parRef", "P_NONE")))}},
       kUnexpected,
       "names an unknown key 'P_NONE'"},
      {"LinkNamesNoModel",
       {{"chkInstrAl.xml",
         XmlFile("l", El("instrAlRef", El("instrRef", "K999") + El("alRef", "A0")))}},
       kUnexpected,
       "names an unknown key 'K999'"},
      {"AlarmLinkFileMissing",
       {{"chkInstrAl.xml", ""}},
       "Instrument load failed!!! Closing the application",
       "chkInstrAl.xml file not found\n"},
  };
}

// Names the case in failure messages.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Parameterised over FaultCases, with one test instance per case.
class LoadXmlResourcesFault : public ::testing::TestWithParam<FaultCase> {};

}  // namespace

TEST_P(LoadXmlResourcesFault, EndsWithItsTextLogsItAndLeavesNothingLoaded) {
  const FaultCase& c = GetParam();
  VL::Test::ResourceSet set;
  for (const auto& [file, content] : c.files) {
    // An empty content removes the file from the set; any other content replaces it.
    if (content.empty())
      set.Remove(file);
    else
      set[file] = content;
  }
  VL::Test::TempDir dir;
  // Captures the activity and error logs for the rest of the test.
  VL::Test::AllLogs logs;

  const std::string result = Load(set, dir);

  EXPECT_EQ(result, c.result);
  const std::string errors = logs.error.Text();
  // The returned text must also appear in the error log, followed by a line break.
  EXPECT_NE(errors.find(c.result + "\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find(c.errorNote), std::string::npos) << errors;
  // Whichever step failed, a failed load must leave the catalogue empty.
  EXPECT_TRUE(VL::Languages().empty());
  EXPECT_TRUE(VL::InstrCodes().empty());
  EXPECT_EQ(VL::Params().Size(), 0u);
}

// Each instance is named after its case, so a failure shows which fault it was.
INSTANTIATE_TEST_SUITE_P(Cases, LoadXmlResourcesFault, ::testing::ValuesIn(FaultCases()),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(LoadXmlResources, CompleteSetLoadsAndLogsBothDictionarySteps) {
  const VL::Test::ResourceSet set;
  VL::Test::TempDir dir;
  VL::Test::AllLogs logs;

  const std::string result = Load(set, dir);

  EXPECT_EQ(result, "");
  // Each dictionary step writes its start after a line break, and its result follows on the same
  // line.
  EXPECT_EQ(logs.activity.Text(),
            "\nLoading the dictionary ... ... dictionary loaded ok!"
            "\nTesting dictionary completeness ... ... dictionary completeness ok!");
  EXPECT_EQ(logs.error.Text(), "");
  EXPECT_EQ(VL::InstrCodes().size(), 5u);
}

// Nothing is written into XML, so the first file read, tblLng.xml, is missing. The error names its
// full path indented by four spaces, and the activity log stops after the dictionary start.
TEST(LoadXmlResources, EmptyFolderFailsOnTheLanguageFileWithItsFullPath) {
  VL::Test::TempDir dir;
  std::filesystem::create_directories(dir / "XML");
  VL::Test::AllLogs logs;

  const std::wstring result = VL::LoadXmlResources(dir / "XML", false);

  EXPECT_EQ(result, L"Dictionary load failed!!! Closing the application");
  const std::string expected = "    " + (dir / "XML" / "tblLng.xml").string() + " file not found\n";
  EXPECT_NE(logs.error.Text().find(expected), std::string::npos) << logs.error.Text();
  EXPECT_EQ(logs.activity.Text(), "\nLoading the dictionary ...");
}

TEST(LoadXmlResources, UnexpectedErrorIsLoggedWithALineBreak) {
  VL::Test::ResourceSet set;
  // Here the English file is the short one. The loader still returns the generic text and logs it
  // with a line break.
  set["chkTrTo_en.xml"] = ShortTranslations(set);
  VL::Test::TempDir dir;
  VL::Test::AllLogs logs;

  Load(set, dir);

  EXPECT_NE(logs.error.Text().find(std::string(kUnexpected) + "\n"), std::string::npos);
}

TEST(LoadXmlResources, ProgramTokenRegisteredTwiceEndsBeforeAnyFileIsRead) {
  const VL::Test::ResourceSet set;
  VL::Test::TempDir dir;
  std::string result;
  {
    // Registering CTW_OK a second time makes the loader fail before any file is read, so the
    // activity log stays empty.
    const VL::StaticDictInd again(L"CTW_OK");
    VL::Test::AllLogs logs;

    result = Load(set, dir);

    EXPECT_EQ(logs.activity.Text(), "");
  }

  EXPECT_EQ(result,
            "StaticDictInd unique tokens repeated!!! Closing the application. Repetition list: "
            "'CTW_OK'");
  // Once again is destroyed the repeat is gone, and the same files load without error.
  EXPECT_EQ(Load(set, dir), "");
}

TEST(LoadXmlResources, FailureAfterASuccessfulLoadClearsTheEarlierCatalogue) {
  VL::Test::ResourceSet set;
  VL::Test::TempDir good;
  VL::Test::TempDir bad;
  ASSERT_EQ(Load(set, good), "");
  // After a good load, the second load uses another folder that lacks chkInstr.xml.
  set.Remove("chkInstr.xml");
  VL::Test::AllLogs logs;

  const std::string result = Load(set, bad);

  EXPECT_EQ(result, "Instrument load failed!!! Closing the application");
  EXPECT_TRUE(VL::InstrCodes().empty());
  // The dictionary from the first load is gone as well, so a token that translated before now
  // throws DictBadPos.
  EXPECT_THROW(VL::Translate(L"CTW_OK"), VL::DictBadPos);
}
