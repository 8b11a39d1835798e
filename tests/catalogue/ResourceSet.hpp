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

// The default set: languages en and it; every registered program token plus the catalogue
// tokens ("EN " / "IT " + token as translations); groups G1, G2; sub groups S1, S2; rems
// R1, R2; parameters P_T, P_TD, P_BIT, P_UCHR; models K631B5 (three alarms, parameters
// linked interleaved with K633B1's), K632B1 (no links) and K633B1; alarms A0, A1, A2.
class ResourceSet {
 public:
  ResourceSet();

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
