/*
 * A small catalogue is written as XML files into a temporary folder and loaded with
 * LoadXmlResources. Every token the program registers, plus tokens for the groups, subgroups,
 * parameters and the default alarm, goes into the token list and into an English and an Italian
 * translation file prefixed "EN " and "IT ". Groups, subgroups, parameters, three instruments and
 * their parameter links follow; the remark, alarm and instrument-alarm files are written empty.
 * UseTestCatalogue does this once per process and hands back the same folder afterwards.
 */
#include "TestCatalogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utf8.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "catalogue/StaticDictInd.hpp"

namespace Velmara::Test {

namespace {

// Inserts the text verbatim with no escaping, so names and text must not contain markup
// characters.
std::string El(const std::string& name, const std::string& text) {
  return "<" + name + ">" + text + "</" + name + ">";
}

std::string XmlFile(const std::string& root, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n" + body + "\n</" + root +
         ">\n";
}

// The flag elements in flags are placed as they stand inside the param element, after the
// subgroup.
struct Par {
  std::string id, type, sub, flags;
};

}  // namespace

std::filesystem::path LoadTestCatalogue(const TempDir& dir, int bigParams) {
  std::vector<std::string> tokens;
  for (const auto& token : RegisteredTokens()) tokens.push_back(ToUtf8(token));
  std::vector<Par> pars = {
      {"P_T", "Tper", "S1", "<parIsRead/><parIsDSt/>"},
      {"P_H", "Tper", "S1", "<parIsRead/><parIsPad/>"},
      {"P_U", "UChr", "S2", "<parIsRead/>"},
      {"P_SET1", "UChr", "S3", "<parIsSet/>"},
      {"P_SET2", "TperD", "S3", "<parIsSet/>"},
      {"P_BIT", "Bit", "S4", "<parIsSet/>"},
  };
  std::vector<std::pair<std::string, std::string>> links = {
      {"K631B5", "P_T"},    {"K631B5", "P_H"},    {"K631B5", "P_U"}, {"K631B5", "P_SET1"},
      {"K631B5", "P_SET2"}, {"K631B5", "P_BIT"},  {"K632B1", "P_T"}, {"K632B1", "P_SET1"}};
  for (int i = 0; i < bigParams; ++i) {
    const std::string id = "PB" + std::to_string(i);
    const std::string sub = "S" + std::to_string(1 + (i / 8) % 4);
    // Generated parameters alternate: even i is a reading of type Tper, odd i a setting of type
    // UChr. Subgroups change every eight: i 0–7 go to S1, 8–15 to S2, and 32–39 wrap back to S1.
    // For example, i = 9 gives PB9, UChr, S2, setting.
    pars.push_back({id, i % 2 ? "UChr" : "Tper", sub, i % 2 ? "<parIsSet/>" : "<parIsRead/><parIsDSt/>"});
    links.emplace_back("KBIG", id);
  }
  for (const char* g : {"G1", "G2", "G3", "S1", "S2", "S3", "S4"}) tokens.push_back(std::string("TK_") + g);
  // Each parameter refers to three tokens (parSt, parDlg, parUser), so all three must exist and be
  // translated.
  for (const auto& p : pars)
    for (const char* kind : {"ST_", "DLG_", "USER_"}) tokens.push_back("TK_" + std::string(kind) + p.id);
  tokens.push_back("TK_ALDEF");

  std::string tokenBody, en, it;
  // Every token is both declared and translated in both languages, so none is left untranslated.
  for (const auto& t : tokens) {
    tokenBody += El("tokId", t) + "\n";
    en += El("trTok", El("tokRef", t) + El("tokTr", "EN " + t)) + "\n";
    it += El("trTok", El("tokRef", t) + El("tokTr", "IT " + t)) + "\n";
  }
  auto write = [&](const std::string& name, const std::string& content) {
    dir.Write("XML/" + name, content);
  };
  write("tblLng.xml", XmlFile("languages", El("lng", El("lngId", "en") + El("lngLoc", "English")) +
                                               El("lng", El("lngId", "it") + El("lngLoc", "Italiano"))));
  write("tblToTranslate.xml", XmlFile("tokens", tokenBody));
  write("chkTrTo_en.xml", XmlFile("translations", en));
  write("chkTrTo_it.xml", XmlFile("translations", it));
  std::string groups;
  for (const char* g : {"G1", "G2", "G3"})
    groups += El("group", El("groupId", g) + El("groupDlg", std::string("TK_") + g) +
                              El("groupUser", std::string("TK_") + g) + El("groupSlDy", "g"));
  write("chkGroup.xml", XmlFile("groups", groups));
  std::string subs;
  // S1 and S2 belong to G1, S3 to G2, and S4 to G3.
  for (const auto& [s, g] : std::vector<std::pair<std::string, std::string>>{
           {"S1", "G1"}, {"S2", "G1"}, {"S3", "G2"}, {"S4", "G3"}})
    subs += El("groupSub", El("groupSubId", s) + El("groupSubGroup", g) +
                               El("groupSubDlg", "TK_" + s) + El("groupSubUser", "TK_" + s) +
                               El("groupSubSlDy", "s"));
  write("chkGroupSub.xml", XmlFile("groupSubs", subs));
  write("chkRem.xml", XmlFile("rems", ""));
  std::string params;
  for (const auto& p : pars)
    params += El("param", El("parId", p.id) + El("parTy", p.type) + El("parSt", "TK_ST_" + p.id) +
                              El("parDlg", "TK_DLG_" + p.id) + El("parUser", "TK_USER_" + p.id) +
                              El("parCMemo", "m") + El("parSlDy", "s") +
                              El("parSubGroup", p.sub) + p.flags) +
              "\n";
  write("chkParam.xml", XmlFile("params", params));
  std::string instrs;
  // KBIG is declared even when bigParams is 0; it then has no parameter links.
  for (const char* code : {"K631B5", "K632B1", "KBIG"})
    instrs += El("instrument", El("instrId", code) + El("alarmDefault", "TK_ALDEF") +
                                   El("doc", "d") + El("s", "K6") + El("ver", "1") + El("rev", "1"));
  write("chkInstr.xml", XmlFile("instruments", instrs));
  std::string linkBody;
  for (const auto& [instr, par] : links)
    linkBody += El("instrParRef", El("instrRef", instr) + El("parRef", par)) + "\n";
  write("chkInstrPar.xml", XmlFile("instrPars", linkBody));
  write("chkAlarm.xml", XmlFile("alarms", ""));
  write("chkInstrAl.xml", XmlFile("instrAls", ""));

  const std::filesystem::path folder = dir / "XML";
  // An empty string means the load succeeded. EXPECT rather than ASSERT lets the folder be
  // returned even after a failure.
  const std::wstring failure = LoadXmlResources(folder, false);
  EXPECT_EQ(failure, L"") << "the test catalogue does not load";
  return folder;
}

std::filesystem::path UseTestCatalogue() {
  // The TempDir is created with new and never deleted, so its files stay for the whole program
  // instead of being removed at static teardown. The first call loads 40 generated parameters;
  // later calls return the cached folder without loading again.
  static TempDir* dir = nullptr;
  static std::filesystem::path folder;
  if (dir != nullptr) return folder;
  dir = new TempDir();  // lives until exit
  folder = LoadTestCatalogue(*dir, 40);
  return folder;
}

}  // namespace Velmara::Test
