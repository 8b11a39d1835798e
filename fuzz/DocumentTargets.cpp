/*
 * Fuzz targets for the two document formats. Each loads its input, and any input the loader
 * refuses ends the run quietly. An accepted document must save, reload and save again to identical
 * output, and must also load in the other format. A broken property goes to Violated, which
 * aborts. LegacyBytes turns the legacy saver's out_of_range into false, so a value the legacy form
 * cannot hold ends the XML target without a report, while the legacy target reports it.
 */
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzTargets.hpp"
#include "document/LegacyDocument.hpp"
#include "document/LegacyNotifier.hpp"
#include "document/PortableSerialize.hpp"

namespace Velmara::Fuzz {

namespace {

// A view over the fuzz bytes without copying; embedded null bytes stay part of the text.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The legacy form of a loaded document, or nothing when the form cannot hold one of its
// values (a time after 2038): the saver refuses those, which is sound.
bool LegacyBytes(const VlxDocF& doc, std::string& bytes) {
  try {
    bytes = LegacyDocumentBytes(doc);
    return true;
  } catch (const std::out_of_range&) {
    return false;
  }
}

}  // namespace

int XmlDocument(const std::uint8_t* data, std::size_t size) {
  VlxDocF first;
  try {
    DocumentFromXml(Text(data, size), first);
  } catch (...) {
    // Whatever the loader throws counts as a refusal, not as a broken invariant.
    return 0;  // refused: what the loader is for
  }
  std::string saved, again;
  try {
    saved = DocumentToXml(first);
    VlxDocF second;
    DocumentFromXml(saved, second);
    again = DocumentToXml(second);
  } catch (const std::exception& e) {
    Violated("xml_document", std::string("a loaded document does not save and reload: ") + e.what());
  }
  // The second and third saves are compared, not the input, because the loader accepts texts that
  // it does not write back byte for byte.
  if (again != saved) Violated("xml_document", "saved, reloaded and saved again, the text differs");
  std::string bytes;
  // A document whose values the legacy form cannot hold has no legacy bytes to check.
  if (!LegacyBytes(first, bytes)) return 0;
  try {
    VlxDocF converted;
    RecordingNotifier notes;
    LegacyDocumentFromBytes(bytes, converted, notes);
  } catch (const std::exception& e) {
    Violated("xml_document", std::string("its legacy form does not load: ") + e.what());
  }
  return 0;
}

int LegacyDocument(const std::uint8_t* data, std::size_t size) {
  VlxDocF first;
  try {
    RecordingNotifier notes;
    LegacyDocumentFromBytes(Text(data, size), first, notes);
  } catch (...) {
    return 0;
  }
  std::string saved, again;
  // Here a failing save is reported: the document came from the legacy form, so its values fit it.
  if (!LegacyBytes(first, saved)) Violated("legacy_document", "a loaded document does not save");
  try {
    VlxDocF second;
    RecordingNotifier notes;
    LegacyDocumentFromBytes(saved, second, notes);
    // Any note recorded while reading bytes the saver itself wrote counts as broken.
    if (!notes.Messages().empty()) Violated("legacy_document", "its saved form reads with notes");
    if (!LegacyBytes(second, again)) Violated("legacy_document", "a reloaded document does not save");
  } catch (const std::exception& e) {
    Violated("legacy_document", std::string("a loaded document does not reload: ") + e.what());
  }
  // Like the XML target, this compares two saves rather than the fuzzed bytes.
  if (again != saved) Violated("legacy_document", "saved, reloaded and saved again, the bytes differ");
  try {
    const std::string xml = DocumentToXml(first);
    VlxDocF converted;
    DocumentFromXml(xml, converted);
  } catch (const std::exception& e) {
    Violated("legacy_document", std::string("its XML form does not load: ") + e.what());
  }
  return 0;
}

}  // namespace Velmara::Fuzz
