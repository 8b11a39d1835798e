#pragma once
// The XML archive form of a document: one operation for both directions.

#include <string>
#include <string_view>

#include "document/VlxDocF.hpp"

namespace Velmara {

// store true: writes the whole document (copy links reconciled first) atomically over the
// path. store false: reads the whole file; only a complete, valid document replaces the
// stored content of `doc`. False on failure: a file that cannot be opened or written is
// not logged; any other failure writes "Error in VlxDocIHlp::PortableSerialize!" (with
// " what= " and the text for standard exceptions) to the error log. `why` gets a
// readable reason when given.
bool PortableSerialize(VlxDocF& doc, const std::wstring& path, bool store,
                       std::string* why = nullptr);

// The same on UTF-8 texts, for callers that hold the document in memory.
std::string DocumentToXml(VlxDocF& doc);
// Throws on any fault; `doc` must be fresh (a failed read leaves it partly filled).
void DocumentFromXml(std::string_view text, VlxDocF& doc);

}  // namespace Velmara
