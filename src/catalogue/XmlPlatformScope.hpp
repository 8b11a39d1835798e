#pragma once
// Keeps the XML platform initialised around several parses, so that each file's own
// initialisation and termination are only reference counts.

namespace Velmara {

class XmlPlatformScope {
 public:
  // A failed initialisation is left for ParseXmlFile to report.
  XmlPlatformScope();
  ~XmlPlatformScope();
  XmlPlatformScope(const XmlPlatformScope&) = delete;
  XmlPlatformScope& operator=(const XmlPlatformScope&) = delete;

 private:
  bool up_ = false;
};

}  // namespace Velmara
