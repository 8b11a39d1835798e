#pragma once
// The library's wide XML output archive, with element and attribute names written
// straight to the stream. The stock archive converts every name through a newly built
// character converter, which made saving a large network several times slower. Included
// by sources only.

#include <boost/archive/xml_woarchive.hpp>

#include <ostream>

namespace Velmara {

class DocWOArchive : public boost::archive::xml_woarchive_impl<DocWOArchive> {
 public:
  DocWOArchive(std::wostream& stream, unsigned flags)
      : boost::archive::xml_woarchive_impl<DocWOArchive>(stream, flags) {
    if (0 == (flags & boost::archive::no_header)) init();
  }

  using boost::archive::xml_woarchive_impl<DocWOArchive>::save;
  // Names are plain ASCII: the library checks every name before it writes it.
  void save(const char* s) {
    while (*s != '\0') os.put(static_cast<wchar_t>(static_cast<unsigned char>(*s++)));
  }
};

}  // namespace Velmara

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Velmara::DocWOArchive)
