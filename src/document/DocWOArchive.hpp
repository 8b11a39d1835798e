#pragma once
// The library's wide XML output archive, with element and attribute names written
// straight to the stream. The stock archive converts every name through a newly built
// character converter, which made saving a large network several times slower. Included
// by sources only.
//
// The header declares archive format 3, whatever the installed library's own format: a
// reader built on format 3 refuses any higher number, and the documents are exchanged
// with such readers. For what the archives hold (values only, no pointers, collections
// written by this program's own code) format 3 differs only in having no "item_version".

#include <boost/archive/xml_woarchive.hpp>

#include <ostream>

namespace Velmara {

class DocWOArchive : public boost::archive::xml_woarchive_impl<DocWOArchive> {
 public:
  DocWOArchive(std::wostream& stream, unsigned flags)
      : boost::archive::xml_woarchive_impl<DocWOArchive>(stream, flags) {
    if (0 == (flags & boost::archive::no_header)) init();
  }

  // The format the header declares.
  static constexpr int kFormat = 3;

  using boost::archive::xml_woarchive_impl<DocWOArchive>::save;
  // Names are plain ASCII: the library checks every name before it writes it.
  void save(const char* s) {
    while (*s != '\0') os.put(static_cast<wchar_t>(static_cast<unsigned char>(*s++)));
  }

 private:
  // The library's header with the declared format in place of its own.
  void init() {
    os << L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
       << L"<!DOCTYPE boost_serialization>\n"
       << L"<boost_serialization";
    write_attribute("signature", boost::archive::BOOST_ARCHIVE_SIGNATURE());
    write_attribute("version", kFormat);
    os << L">\n";
  }
};

}  // namespace Velmara

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Velmara::DocWOArchive)
