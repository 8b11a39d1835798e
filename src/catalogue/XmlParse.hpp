#pragma once
// Parsing one resource file into a DOM document with the program's parser settings.

#include <filesystem>
#include <memory>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "catalogue/DOMErrH.hpp"

namespace Velmara {

// Owns the parser of one file (and so its document) and the platform initialisation made
// for it: the destructor releases the parser, then terminates the platform.
class ParsedXml {
 public:
  ParsedXml() = default;
  ~ParsedXml();
  ParsedXml(const ParsedXml&) = delete;
  ParsedXml& operator=(const ParsedXml&) = delete;

  // Null when the file failed: not found, not well formed, or any parser report.
  const xercesc::DOMDocument* Document() const { return document_; }

 private:
  friend std::unique_ptr<ParsedXml> ParseXmlFile(const std::filesystem::path& file);

  bool platformUp_ = false;
  std::unique_ptr<DOMErrH> handler_;
  std::unique_ptr<xercesc::SecurityManager> security_;
  xercesc::DOMLSParser* builder_ = nullptr;
  const xercesc::DOMDocument* document_ = nullptr;
};

// The deepest element nesting a resource file may have (the shipped files need 3).
inline constexpr std::size_t kMaxXmlDepth = 16;

// Parses the file, logging every problem to the error log; never throws. A file with a
// DOCTYPE or nested deeper than kMaxXmlDepth is refused before it is parsed.
std::unique_ptr<ParsedXml> ParseXmlFile(const std::filesystem::path& file);

}  // namespace Velmara
