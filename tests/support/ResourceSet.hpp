#pragma once
// A small, complete and valid set of resource files for the catalogue tests. A test
// replaces or removes one file to show one fault, then writes the set into a TempDir.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TempDir.hpp"

namespace Velmara::Test {

// "<name>text</name>"
std::string El(const std::string& name, const std::string& text);
// An XML file whose root element holds the body.
std::string XmlFile(const std::string& root, const std::string& body);
// "tblToTranslate.xml" listing the given tokens.
std::string TokenFile(const std::vector<std::string>& tokens);
// A translation file giving prefix + token for every token, in the given order.
std::string TranslationFile(const std::vector<std::string>& tokens, const std::string& prefix);

// The one test catalogue: languages en and it; every registered program token plus the
// catalogue tokens ("EN " / "IT " + token as translations); groups G1-G3; sub groups S1-S4;
// rems R1, R2; alarms A0-A2. Models, parameters in list order:
//   K631B5: P_T (reading, shown), P_H (reading, pad), P_U (reading, UChr),
//           P_SET1 (setting, UChr), P_SET2 (setting, TperD), P_BIT (setting, Bit)
//   K632B1: P_T, P_SET1
//   K633B1: P_TD (setting), P_T; its links interleaved in the file with K634B1's
//   K634B1: P_UCHR (reading and setting, pad, alarm), P_T, P_BIT; alarms A2, A0, A1 in link order
//   K635B1: no parameters
//   KBIG:   only when bigParams > 0: that many parameters, readings and settings in turn
class ResourceSet {
 public:
  explicit ResourceSet(int bigParams = 0);

  std::string& operator[](const std::string& file) { return files_[file]; }
  void Remove(const std::string& file) { files_.erase(file); }
  // Every token of the default dictionary, in list order.
  const std::vector<std::string>& Tokens() const { return tokens_; }

  // Writes the files into the folder (created) and returns it.
  std::filesystem::path Write(const TempDir& dir, const std::string& folder = "XML") const;

 private:
  std::vector<std::string> tokens_;
  std::map<std::string, std::string> files_;
};

}  // namespace Velmara::Test
