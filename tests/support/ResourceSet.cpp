/*
 * Builds a small catalogue as XML texts held in memory by file name, and writes them into a
 * temporary folder. The constructor fixes the parameters, models and links and gathers every token
 * their texts use. It then derives the language, translation, group, sub group, remark, parameter,
 * instrument and alarm files from those lists; Write only puts the finished texts on disk.
 */
#include "ResourceSet.hpp"

#include "base/Utf8.hpp"
#include "catalogue/StaticDictInd.hpp"

namespace Velmara::Test {

// Text goes in as it is, without escaping, which is what lets nested calls build markup: El("a",
// El("b", "x")) gives <a><b>x</b></a>.
std::string El(const std::string& name, const std::string& text) {
  return "<" + name + ">" + text + "</" + name + ">";
}

std::string XmlFile(const std::string& root, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n" + body + "\n</" + root +
         ">\n";
}

std::string TokenFile(const std::vector<std::string>& tokens) {
  std::string body;
  for (const auto& token : tokens) body += El("tokId", token) + "\n";
  return XmlFile("tokens", body);
}

// Each token translates to itself behind the prefix, so "TK_G1" with "EN " becomes "EN TK_G1".
// This shows which language a text came from.
std::string TranslationFile(const std::vector<std::string>& tokens, const std::string& prefix) {
  std::string body;
  for (const auto& token : tokens)
    body += El("trTok", El("tokRef", token) + El("tokTr", prefix + token)) + "\n";
  return XmlFile("translations", body);
}

namespace {

struct Par {
  std::string id, type, sub, extra;
};

// The status, dialog and user texts name the tokens TK_ST_, TK_DLG_ and TK_USER_ plus the id, and
// the constructor registers these for every parameter. Extra is appended raw and carries flags and
// limits.
std::string Param(const Par& p) {
  return El("param", El("parId", p.id) + El("parTy", p.type) + El("parSt", "TK_ST_" + p.id) +
                         El("parDlg", "TK_DLG_" + p.id) + El("parUser", "TK_USER_" + p.id) +
                         El("parCMemo", "memo " + p.id) + El("parSlDy", "sl " + p.id) +
                         El("parSubGroup", p.sub) + p.extra) +
         "\n";
}

std::string Link(const std::string& record, const std::string& instr, const std::string& field,
                 const std::string& ref) {
  return El(record, El("instrRef", instr) + El(field, ref)) + "\n";
}

}  // namespace

ResourceSet::ResourceSet(int bigParams) {
  // Flags and limits are written in several shapes: empty elements, an open and close pair, values
  // inside elements, and a remark given twice.
  std::vector<Par> pars = {
      {"P_T", "Tper", "S1", El("parRem", "R1") + El("parRem", "R1") + "<parIsRead/><parIsDSt/>"},
      {"P_H", "Tper", "S1", "<parIsRead/><parIsPad/>"},
      {"P_U", "UChr", "S2", "<parIsRead/>"},
      {"P_SET1", "UChr", "S3", "<parIsSet/>"},
      {"P_SET2", "TperD", "S3", "<parIsSet/>"},
      {"P_BIT", "Bit", "S4",
       El("parMin", "0") + El("parMax", "0") + El("parDft", "2") + "<parIsSet/><parIsBitMain/>" +
           El("parIsRO", "0")},
      {"P_TD", "TperD", "S3", El("parRem", "R2") + "<parIsSet/>"},
      {"P_UCHR", "UChr", "S1",
       El("parMax", "300") + El("parMult", "10") + El("parMinRef", "-5") +
           "<parIsRead/><parIsSet/><parIsPad></parIsPad><parIsAl/>"},
  };
  // Links are interleaved across models rather than grouped. K635B1, listed among the models, gets
  // no parameter.
  std::vector<std::pair<std::string, std::string>> links = {
      {"K631B5", "P_T"},    {"K631B5", "P_H"},   {"K631B5", "P_U"},    {"K631B5", "P_SET1"},
      {"K631B5", "P_SET2"}, {"K631B5", "P_BIT"}, {"K632B1", "P_T"},    {"K632B1", "P_SET1"},
      {"K634B1", "P_UCHR"}, {"K633B1", "P_TD"},  {"K634B1", "P_T"},    {"K633B1", "P_T"},
      {"K634B1", "P_BIT"}};
  std::vector<std::string> models = {"K631B5", "K632B1", "K633B1", "K634B1", "K635B1"};
  for (int i = 0; i < bigParams; ++i) {
    const std::string id = "PB" + std::to_string(i);
    // Generated parameters fill sub groups in runs of eight, cycling S1 to S4. For i = 17, 17/8 =
    // 2, giving S3; i = 32 wraps back to S1.
    const std::string sub = "S" + std::to_string(1 + (i / 8) % 4);
    // Odd indexes become settable UChr; even ones become read Tper with DSt.
    pars.push_back({id, i % 2 ? "UChr" : "Tper", sub, i % 2 ? "<parIsSet/>" : "<parIsRead/><parIsDSt/>"});
    links.emplace_back("KBIG", id);
  }
  // KBIG is listed only when it has parameters.
  if (bigParams > 0) models.push_back("KBIG");

  // Tokens the program registers come first, then the group, sub group and remark tokens, the
  // three text tokens of each parameter, and the alarm tokens. This one list feeds the token file
  // and both translation files.
  for (const auto& token : RegisteredTokens()) tokens_.push_back(ToUtf8(token));
  for (const char* g : {"G1", "G2", "G3", "S1", "S2", "S3", "S4", "R1", "R2"})
    tokens_.push_back(std::string("TK_") + g);
  for (const auto& p : pars)
    for (const char* kind : {"ST_", "DLG_", "USER_"}) tokens_.push_back("TK_" + std::string(kind) + p.id);
  for (const char* a : {"TK_AL0", "TK_AL1", "TK_AL2", "TK_ALDEF"}) tokens_.push_back(a);

  files_["tblLng.xml"] =
      XmlFile("languages", El("lng", El("lngId", "en") + El("lngLoc", "English")) + "\n" +
                               El("lng", El("lngId", "it") + El("lngLoc", "Italiano")));
  files_["tblToTranslate.xml"] = TokenFile(tokens_);
  files_["chkTrTo_en.xml"] = TranslationFile(tokens_, "EN ");
  files_["chkTrTo_it.xml"] = TranslationFile(tokens_, "IT ");

  std::string groups;
  for (const std::string g : {"G1", "G2", "G3"})
    groups += El("group", El("groupId", g) + El("groupDlg", "TK_" + g) + El("groupUser", "TK_" + g) +
                              El("groupSlDy", "g" + g.substr(1)));
  files_["chkGroup.xml"] = XmlFile("groups", groups);
  std::string subs;
  for (const auto& [s, g] : std::vector<std::pair<std::string, std::string>>{
           {"S1", "G1"}, {"S2", "G1"}, {"S3", "G2"}, {"S4", "G3"}})
    subs += El("groupSub", El("groupSubId", s) + El("groupSubGroup", g) + El("groupSubDlg", "TK_" + s) +
                               El("groupSubUser", "TK_" + s) + El("groupSubSlDy", "s" + s.substr(1)));
  files_["chkGroupSub.xml"] = XmlFile("groupSubs", subs);
  files_["chkRem.xml"] = XmlFile("rems", El("rem", El("remId", "R1") + El("remUser", "TK_R1")) +
                                             El("rem", El("remId", "R2") + El("remUser", "TK_R2")));
  std::string params;
  for (const auto& p : pars) params += Param(p);
  files_["chkParam.xml"] = XmlFile("params", params);

  std::string instrs;
  for (const auto& code : models)
    instrs += El("instrument", El("instrId", code) + El("alarmDefault", "TK_ALDEF") +
                                   El("doc", "any text") + El("s", "K6") + El("ver", "1") +
                                   El("rev", "3")) +
              "\n";
  files_["chkInstr.xml"] = XmlFile("instruments", instrs);
  std::string linkBody;
  for (const auto& [instr, par] : links) linkBody += Link("instrParRef", instr, "parRef", par);
  files_["chkInstrPar.xml"] = XmlFile("instrPars", linkBody);
  files_["chkAlarm.xml"] =
      XmlFile("alarms", El("alarm", El("alId", "A0") + El("alText", "TK_AL0")) +
                            El("alarm", El("alId", "A1") + El("alText", "TK_AL1")) +
                            El("alarm", El("alId", "A2") + El("alText", "TK_AL2")));
  // Alarms are linked only to K634B1, in the order A2, A0, A1.
  files_["chkInstrAl.xml"] = XmlFile("instrAls", Link("instrAlRef", "K634B1", "alRef", "A2") +
                                                     Link("instrAlRef", "K634B1", "alRef", "A0") +
                                                     Link("instrAlRef", "K634B1", "alRef", "A1"));
}

std::filesystem::path ResourceSet::Write(const TempDir& dir, const std::string& folder) const {
  // Creates any missing parents and does nothing if the folder exists. Each file is written under
  // it by its key, and the folder's path is returned.
  std::filesystem::create_directories(dir / folder);
  for (const auto& [name, content] : files_) dir.Write(folder + "/" + name, content);
  return dir / folder;
}

}  // namespace Velmara::Test
