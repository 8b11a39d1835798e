/*
 * Parses a resource file into a DOM after a text scan that refuses declarations and deep nesting,
 * keeping everything the parse needs in one ParsedXml. ParseXmlFile initialises the XML platform,
 * reads the file and runs RefuseStructure. It then configures a synchronous, schema-validating
 * parser with a security manager and an error handler, and parses by URI. Each failure is logged
 * and leaves the returned object with a null document, which callers test. The ParsedXml
 * destructor releases the parser and balances the platform initialisation, and XmlPlatformScope
 * does the same pairing without parsing.
 */
#include "catalogue/XmlParse.hpp"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/AtomicFile.hpp"
#include "base/LockedLog.hpp"
#include "base/Utf8.hpp"
#include "catalogue/XmlPlatformScope.hpp"
#include "catalogue/XmlText.hpp"

namespace Velmara {

using namespace xercesc;

namespace {

constexpr const char* kLocale = "en_US";

// Where the text refuses a resource file: the place and why.
struct Refusal {
  // Line and column are 1-based when set by the scan; they are zero only in a default-constructed
  // value.
  std::size_t line = 0, column = 0;
  std::wstring message;
};

// The shipped files carry no DTD and nest three deep. A DOCTYPE (entities, external
// references) or deeper nesting (the parser slows down with the depth squared) is refused
// before the parser sees the file. Without a DTD no entity can add elements, so counting
// tags outside comments, processing instructions, CDATA and quoted values is exact.
std::optional<Refusal> RefuseStructure(std::string_view text) {
  std::size_t depth = 0, line = 1, lineStart = 0;
  auto at = [&](std::size_t i, std::wstring message) {
    return Refusal{line, i - lineStart + 1, std::move(message)};
  };
  auto skipTo = [&](std::size_t& i, std::string_view end) {
    const std::size_t found = text.find(end, i);
    // Moves i past the end marker, or to the end of the text when the marker never comes. It
    // counts the line breaks it skips so that later positions stay right.
    const std::size_t stop = found == std::string_view::npos ? text.size() : found + end.size();
    for (; i < stop; ++i)
      if (text[i] == '\n') line++, lineStart = i + 1;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      line++;
      lineStart = ++i;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("<!--")) {
      skipTo(i, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      skipTo(i, "]]>");
    } else if (rest.starts_with("<?")) {
      skipTo(i, "?>");
    } else if (rest.starts_with("<!")) {
      // Any other "<!" form is a declaration, refused at the position of its '<'.
      return at(i, L"a DOCTYPE or other declaration is not allowed in a resource file");
    } else if (rest.starts_with("</")) {
      // A stray closing tag cannot take the depth below zero.
      if (depth > 0) --depth;
      skipTo(i, ">");
    } else {
      const std::size_t tag = i;
      char quote = 0;
      bool empty = false;
      for (++i; i < text.size(); ++i) {
        const char t = text[i];
        if (t == '\n') line++, lineStart = i + 1;
        // Inside a quoted attribute value, a '>' does not end the tag.
        if (quote != 0) {
          if (t == quote) quote = 0;
        } else if (t == '"' || t == '\'') {
          quote = t;
        } else if (t == '>') {
          // A tag ending in "/>" opens no level, so "<a><b/></a>" reaches depth 1 only.
          empty = text[i - 1] == '/';
          ++i;
          break;
        }
      }
      if (!empty && ++depth > kMaxXmlDepth)
        return at(tag, L"elements nested deeper than " + std::to_wstring(kMaxXmlDepth));
    }
  }
  return std::nullopt;
}

}  // namespace

ParsedXml::~ParsedXml() {
  // The builder is released while the platform is still initialised; Terminate comes only after
  // it.
  if (builder_ != nullptr) builder_->release();  // frees the document too
  // Terminate runs only when this object's Initialize succeeded, which keeps the two calls
  // balanced.
  if (platformUp_) XMLPlatformUtils::Terminate();
}

std::unique_ptr<ParsedXml> ParseXmlFile(const std::filesystem::path& file) {
  // Every path returns this object, and a null Document() is the failure signal that ForEachRecord
  // checks.
  auto parsed = std::make_unique<ParsedXml>();
  const std::wstring path = FromUtf8(file.string());

  try {
    XMLPlatformUtils::Initialize(kLocale);
  } catch (const XMLException& e) {
    LogError(L"Error during initialization:" + FromXmlCh(e.getMessage()) + L"\n");
    LogActivity(std::wstring_view(L"Error occurred. Closing the application ... \n"));
    // platformUp_ stays false on this path, so the destructor does not call Terminate.
    return parsed;
  }
  parsed->platformUp_ = true;

  // A missing or unreadable file is left to the parser, which reports it as it always has.
  std::string text;
  if (ReadWholeFile(file, text, std::numeric_limits<std::size_t>::max())) {
    // A refused file is logged and never handed to the parser.
    if (const auto refusal = RefuseStructure(text)) {
      LogError(L"Fatal Error at file " + path + L", line " + std::to_wstring(refusal->line) + L", char " +
               std::to_wstring(refusal->column) + L"\n    Message: " + refusal->message + L"\n");
      return parsed;
    }
  }

  bool failed = false;
  try {
    static const XMLCh kLS[] = u"LS";
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(kLS);
    parsed->builder_ = impl->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                            XMLPlatformUtils::fgMemoryManager, nullptr);
    DOMConfiguration* config = parsed->builder_->getDomConfig();
    config->setParameter(XMLUni::fgDOMNamespaces, true);
    config->setParameter(XMLUni::fgXercesSchema, true);
    config->setParameter(XMLUni::fgXercesSchemaFullChecking, true);
    config->setParameter(XMLUni::fgDOMElementContentWhitespace, false);
    config->setParameter(XMLUni::fgDOMDatatypeNormalization, true);
    config->setParameter(XMLUni::fgDOMValidateIfSchema, true);
    // The structure check refuses a DOCTYPE already; the parser refuses it as well.
    if (config->canSetParameter(XMLUni::fgDOMDisallowDoctype, true))
      config->setParameter(XMLUni::fgDOMDisallowDoctype, true);
    // Bounds entity expansion, so that a hostile file cannot make the parser allocate
    // without end.
    parsed->security_ = std::make_unique<SecurityManager>();
    // security_ and handler_ live in parsed, so they outlive the parser that is given pointers to
    // them.
    config->setParameter(XMLUni::fgXercesSecurityManager, parsed->security_.get());

    parsed->handler_ = std::make_unique<DOMErrH>();
    config->setParameter(XMLUni::fgDOMErrorHandler,
                         static_cast<DOMErrorHandler*>(parsed->handler_.get()));
    parsed->builder_->resetDocumentPool();

    const std::u16string uri = ToXmlCh(path);
    parsed->document_ = parsed->builder_->parseURI(uri.c_str());
  } catch (const XMLException& e) {
    LogError(L"Error during parsing:'" + path + L"'.\nXML exception message is:" +
             FromXmlCh(e.getMessage()) + L"\n");
    failed = true;
  } catch (const DOMException& e) {
    std::wstring entry = L"Error during parsing:'" + path + L"'.\nDOM exception code is::" +
                         std::to_wstring(e.code) + L"\n";
    // At most 2047 characters are written, so the zeroed last element keeps the message
    // terminated.
    XMLCh message[2048] = {};
    if (DOMImplementation::loadDOMExceptionMsg(e.code, message, 2047))
      entry += L"Message is:" + FromXmlCh(message) + L"\n";
    LogError(entry);
    failed = true;
  } catch (...) {
    LogError(L"Unexpected error during parsing:'" + path + L"'.\n");
    failed = true;
  }

  // Errors reported to the handler fail the parse even when a document was built.
  if (parsed->handler_ != nullptr && parsed->handler_->SawErrors()) failed = true;
  if (parsed->document_ == nullptr) {
    LogError(L"    " + path + L" file not found\n");
    failed = true;
  }
  // On failure only the pointer is cleared; the builder still owns the document and frees it when
  // it is released in the destructor.
  if (failed) parsed->document_ = nullptr;
  return parsed;
}

XmlPlatformScope::XmlPlatformScope() {
  try {
    // A failed Initialize is swallowed, and up_ then stays false so that the destructor does not
    // call Terminate.
    XMLPlatformUtils::Initialize(kLocale);
    up_ = true;
  } catch (...) {
  }
}

XmlPlatformScope::~XmlPlatformScope() {
  if (up_) XMLPlatformUtils::Terminate();
}

}  // namespace Velmara
