#pragma once
// The legacy binary form of a document (extension "vlx"): written as format version 25,
// read from version 15 on.

#include <string>
#include <string_view>

#include "document/LegacyNotifier.hpp"
#include "document/VlxDocF.hpp"

namespace Velmara {

inline constexpr int kLegacyWriteVersion = 25;

std::string LegacyDocumentBytes(const VlxDocF& doc);
// Reads into a fresh document; throws on a fault that ends the reading (a damaged or
// short file, an unknown model, a font record of another size, BadPassVersion).
void LegacyDocumentFromBytes(std::string_view bytes, VlxDocF& doc, LegacyNotifier& notify);

// File forms. Saving is atomic. Loading changes `doc` only when the file was read to its
// end. Failures other than an unopenable file go to the error log with
// "Error in VlxDoc::Serialize!"; `why` gets a readable reason when given.
bool SaveLegacyDocument(const VlxDocF& doc, const std::wstring& path, std::string* why = nullptr);
bool LoadLegacyDocument(VlxDocF& doc, const std::wstring& path, LegacyNotifier& notify,
                        std::string* why = nullptr);

// True when the path's extension (after the last dot) is exactly "vlx".
bool IsLegacyPath(const std::wstring& path);

}  // namespace Velmara
