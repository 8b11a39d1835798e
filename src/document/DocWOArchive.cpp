// The archive templates instantiated for the document's output archive.

#include "document/DocWOArchive.hpp"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_oarchive.ipp>
#include <boost/archive/impl/xml_woarchive_impl.ipp>

template class boost::archive::detail::archive_serializer_map<Velmara::DocWOArchive>;
template class boost::archive::basic_xml_oarchive<Velmara::DocWOArchive>;
template class boost::archive::xml_woarchive_impl<Velmara::DocWOArchive>;
