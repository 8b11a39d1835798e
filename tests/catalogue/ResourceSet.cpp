/*
 * Builds the default resource files for the catalogue tests as in-memory strings keyed by file
 * name, and writes them into a folder on demand. El and XmlFile compose elements and a whole
 * document. TokenFile and TranslationFile both take one token list, so every listed token gets
 * exactly one translation per language. The constructor fills tokens_ before any file is built,
 * because the token file and both translation files are generated from it. Tests then change or
 * drop entries through operator[] or Remove, and call Write last.
 */
#include "ResourceSet.hpp"

#include "base/Utf8.hpp"
#include "catalogue/StaticDictInd.hpp"

namespace Velmara::Test {

std::string El(const std::string& name, const std::string& text) {
  // The text is inserted verbatim with no escaping, which is what lets callers nest elements by
  // passing markup as text, e.g. El("a", El("b", "1")) gives "<a><b>1</b></a>".
  return "<" + name + ">" + text + "</" + name + ">";
}

std::string XmlFile(const std::string& root, const std::string& body) {
  // The declaration, the opening tag, the body and the closing tag each end up on their own line,
  // e.g. XmlFile("r", "x") gives the declaration line, then "<r>", "x", "</r>", each ending in a
  // newline.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n" + body + "\n</" + root +
         ">\n";
}

std::string TokenFile(const std::vector<std::string>& tokens) {
  std::string body;
  // One tokId element per line, in the order of the vector.
  for (const auto& token : tokens) body += El("tokId", token) + "\n";
  return XmlFile("tokens", body);
}

std::string TranslationFile(const std::vector<std::string>& tokens, const std::string& prefix) {
  std::string body;
  for (const auto& token : tokens)
    body += El("trTok", El("tokRef", token) + El("tokTr", prefix + token)) + "\n";
  return XmlFile("translations", body);
}

namespace {

// The status, dialog and user token fields are derived from the id, e.g. "P_T" gives TK_ST_P_T,
// TK_DLG_P_T and TK_USER_P_T. The constructor lists exactly these names among its tokens, so each
// one is in the token and translation files. The extra markup goes inside the param element after
// parSubGroup.
std::string Param(const std::string& id, const std::string& type, const std::string& sub,
                  const std::string& extra) {
  return El("param", El("parId", id) + El("parTy", type) + El("parSt", "TK_ST_" + id) +
                         El("parDlg", "TK_DLG_" + id) + El("parUser", "TK_USER_" + id) +
                         El("parCMemo", "memo " + id) + El("parSlDy", "sl " + id) +
                         El("parSubGroup", sub) + extra) +
         "\n";
}

std::string Link(const std::string& record, const std::string& instr, const std::string& field,
                 const std::string& ref) {
  // One link record: the instrument code plus one field naming another record by its id, e.g.
  // Link("instrParRef", "K631B5", "parRef", "P_T").
  return El(record, El("instrRef", instr) + El(field, ref)) + "\n";
}

}  // namespace

ResourceSet::ResourceSet() {
  // The registered program tokens come first, converted from wide text to UTF-8, followed by the
  // tokens that the files below refer to.
  for (const auto& token : RegisteredTokens()) tokens_.push_back(ToUtf8(token));
  for (const char* token :
       {"TK_G1",        "TK_G2",         "TK_S1",          "TK_S2",        "TK_R1",
        "TK_R2",        "TK_ST_P_T",     "TK_DLG_P_T",     "TK_USER_P_T",  "TK_ST_P_TD",
        "TK_DLG_P_TD",  "TK_USER_P_TD",  "TK_ST_P_BIT",    "TK_DLG_P_BIT", "TK_USER_P_BIT",
        "TK_ST_P_UCHR", "TK_DLG_P_UCHR", "TK_USER_P_UCHR", "TK_AL0",       "TK_AL1",
        "TK_AL2",       "TK_ALDEF"})
    tokens_.push_back(token);

  // Two languages, en first and it second.
  files_["tblLng.xml"] =
      XmlFile("languages", El("lng", El("lngId", "en") + El("lngLoc", "English")) + "\n" +
                               El("lng", El("lngId", "it") + El("lngLoc", "Italiano")));
  // These three files must be built after both loops have filled tokens_, otherwise they would
  // miss tokens.
  files_["tblToTranslate.xml"] = TokenFile(tokens_);
  files_["chkTrTo_en.xml"] = TranslationFile(tokens_, "EN ");
  files_["chkTrTo_it.xml"] = TranslationFile(tokens_, "IT ");

  // Each group points at its own token for both its dialog and its user text.
  files_["chkGroup.xml"] =
      XmlFile("groups", El("group", El("groupId", "G1") + El("groupDlg", "TK_G1") +
                                        El("groupUser", "TK_G1") + El("groupSlDy", "g1")) +
                            El("group", El("groupId", "G2") + El("groupDlg", "TK_G2") +
                                            El("groupUser", "TK_G2") + El("groupSlDy", "g2")));
  // Each sub group names its parent group: S1 belongs to G1 and S2 to G2.
  files_["chkGroupSub.xml"] = XmlFile(
      "groupSubs", El("groupSub", El("groupSubId", "S1") + El("groupSubGroup", "G1") +
                                      El("groupSubDlg", "TK_S1") + El("groupSubUser", "TK_S1") +
                                      El("groupSubSlDy", "s1")) +
                       El("groupSub", El("groupSubId", "S2") + El("groupSubGroup", "G2") +
                                          El("groupSubDlg", "TK_S2") + El("groupSubUser", "TK_S2") +
                                          El("groupSubSlDy", "s2")));
  files_["chkRem.xml"] = XmlFile("rems", El("rem", El("remId", "R1") + El("remUser", "TK_R1")) +
                                             El("rem", El("remId", "R2") + El("remUser", "TK_R2")));
  // Flags are written as empty elements. P_T names rem R1 twice, P_BIT gives a minimum and maximum
  // of 0 with a default of 2, and P_UCHR writes its pad flag as an empty open-and-close pair
  // rather than a self-closing tag.
  files_["chkParam.xml"] =
      XmlFile("params",
              Param("P_T", "Tper", "S1",
                    El("parRem", "R1") + El("parRem", "R1") + "<parIsRead/><parIsDSt/><parIsAl/>") +
                  Param("P_TD", "TperD", "S2", El("parRem", "R2") + "<parIsSet/>") +
                  Param("P_BIT", "Bit", "S2",
                        El("parMin", "0") + El("parMax", "0") + El("parDft", "2") +
                            "<parIsSet/><parIsBitMain/>" + El("parIsRO", "0")) +
                  Param("P_UCHR", "UChr", "S1",
                        El("parMax", "300") + El("parMult", "10") + El("parMinRef", "-5") +
                            "<parIsRead/><parIsSet/><parIsPad></parIsPad>"));

  // Every instrument shares the same alarm default token and the same doc, s, ver and rev values;
  // only instrId differs.
  auto instr = [](const std::string& code) {
    return El("instrument", El("instrId", code) + El("alarmDefault", "TK_ALDEF") +
                                El("doc", "any text") + El("s", "K6") + El("ver", "1") +
                                El("rev", "3")) +
           "\n";
  };
  files_["chkInstr.xml"] =
      XmlFile("instruments", instr("K631B5") + instr("K632B1") + instr("K633B1"));
  // The K631B5 and K633B1 links alternate, and this file order is kept. K632B1 gets no links at
  // all.
  files_["chkInstrPar.xml"] =
      XmlFile("instrPars", Link("instrParRef", "K631B5", "parRef", "P_UCHR") +
                               Link("instrParRef", "K633B1", "parRef", "P_TD") +
                               Link("instrParRef", "K631B5", "parRef", "P_T") +
                               Link("instrParRef", "K633B1", "parRef", "P_T") +
                               Link("instrParRef", "K631B5", "parRef", "P_BIT"));
  files_["chkAlarm.xml"] =
      XmlFile("alarms", El("alarm", El("alId", "A0") + El("alText", "TK_AL0")) +
                            El("alarm", El("alId", "A1") + El("alText", "TK_AL1")) +
                            El("alarm", El("alId", "A2") + El("alText", "TK_AL2")));
  // K631B5 lists its alarms in the order A2, A0, A1, not in id order.
  files_["chkInstrAl.xml"] = XmlFile("instrAls", Link("instrAlRef", "K631B5", "alRef", "A2") +
                                                     Link("instrAlRef", "K631B5", "alRef", "A0") +
                                                     Link("instrAlRef", "K631B5", "alRef", "A1"));
}

// create_directories also makes missing parents and does nothing if the folder already exists.
// Files are written in the map's name order, each under folder/name.
std::filesystem::path ResourceSet::Write(const TempDir& dir, const std::string& folder) const {
  std::filesystem::create_directories(dir / folder);
  for (const auto& [name, content] : files_) dir.Write(folder + "/" + name, content);
  return dir / folder;
}

}  // namespace Velmara::Test
