#include "catalogue/XmlParse.hpp"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "base/LockedLog.hpp"
#include "base/Utf8.hpp"
#include "catalogue/XmlPlatformScope.hpp"
#include "catalogue/XmlText.hpp"

namespace Velmara {

using namespace xercesc;

namespace {

constexpr const char* kLocale = "en_US";

}  // namespace

ParsedXml::~ParsedXml() {
  if (builder_ != nullptr) builder_->release();  // frees the document too
  if (platformUp_) XMLPlatformUtils::Terminate();
}

std::unique_ptr<ParsedXml> ParseXmlFile(const std::filesystem::path& file) {
  auto parsed = std::make_unique<ParsedXml>();
  const std::wstring path = FromUtf8(file.string());

  try {
    XMLPlatformUtils::Initialize(kLocale);
  } catch (const XMLException& e) {
    LogError(L"Error during initialization:" + FromXmlCh(e.getMessage()) + L"\n");
    LogActivity(std::wstring_view(L"Error occurred. Closing the application ... \n"));
    return parsed;
  }
  parsed->platformUp_ = true;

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
    // Bounds entity expansion, so that a hostile file cannot make the parser allocate
    // without end.
    parsed->security_ = std::make_unique<SecurityManager>();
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
    XMLCh message[2048] = {};
    if (DOMImplementation::loadDOMExceptionMsg(e.code, message, 2047))
      entry += L"Message is:" + FromXmlCh(message) + L"\n";
    LogError(entry);
    failed = true;
  } catch (...) {
    LogError(L"Unexpected error during parsing:'" + path + L"'.\n");
    failed = true;
  }

  if (parsed->handler_ != nullptr && parsed->handler_->SawErrors()) failed = true;
  if (parsed->document_ == nullptr) {
    LogError(L"    " + path + L" file not found\n");
    failed = true;
  }
  if (failed) parsed->document_ = nullptr;
  return parsed;
}

XmlPlatformScope::XmlPlatformScope() {
  try {
    XMLPlatformUtils::Initialize(kLocale);
    up_ = true;
  } catch (...) {
  }
}

XmlPlatformScope::~XmlPlatformScope() {
  if (up_) XMLPlatformUtils::Terminate();
}

}  // namespace Velmara
