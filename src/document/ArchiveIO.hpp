#pragma once
// Shared pieces of the XML archives (documents and settings files). Included by sources
// only: it brings in the archive library.

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

#include "document/DocWIArchive.hpp"
#include "document/DocWOArchive.hpp"
#include "document/Utf8StreamBuf.hpp"
#include "document/WrapSize_t.hpp"
#include "document/XmlEnvelope.hpp"

namespace Velmara {

template <class Archive>
void save(Archive& ar, const WrapSize_t& w, unsigned /*version*/) {
  if (w.value_ > UINT32_MAX) throw std::range_error("size value too large for WrapSize_t");
  const auto ul = static_cast<std::uint32_t>(w.value_);
  ar << boost::serialization::make_nvp("ul", ul);
}

template <class Archive>
void load(Archive& ar, WrapSize_t& w, unsigned /*version*/) {
  std::uint32_t ul = 0;
  ar >> boost::serialization::make_nvp("ul", ul);
  w.value_ = ul;
}

// The whole archive text (UTF-8, CR LF line ends) with the header of archive format 3 and
// one root object.
// `expectedBytes` sizes the text up front: growing a large text costs more than writing it.
template <class T>
std::string WriteXmlArchive(const char* name, const T& object, std::size_t expectedBytes = 0) {
  std::string out;
  out.reserve(expectedBytes);
  {
    Utf8OutBuf buf(out);
    std::wostream os(&buf);
    {
      DocWOArchive ar(os, boost::archive::no_codecvt);
      ar << boost::serialization::make_nvp(name, object);
    }
    os.flush();
  }
  return out;
}

// Reads the root object from a text that CheckArchiveText accepted, so every fault met
// while reading is in the content, never a cut-off end.
template <class T>
void ReadXmlArchive(std::string_view text, const char* name, T& object) {
  const ArchiveBody body = CheckArchiveText(text);
  DocWIArchive ar(text.substr(body.begin, body.end - body.begin), body.begin, body.textMode);
  ar.set_library_version(boost::serialization::library_version_type(body.version));
  ar >> boost::serialization::make_nvp(name, object);
  ar.ExpectEnd();
}

}  // namespace Velmara

BOOST_SERIALIZATION_SPLIT_FREE(Velmara::WrapSize_t)
