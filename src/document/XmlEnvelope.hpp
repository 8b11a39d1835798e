#pragma once
// The checks made on an archive text before any object is read from it: the whole text
// must be well-formed XML with a complete envelope, so a cut-off or mangled file fails
// first, with a message naming the fault and its place.

#include <cstddef>
#include <string>
#include <string_view>

namespace Velmara {

struct ArchiveBody {
  std::size_t begin = 0;  // the bytes between the root's start tag
  std::size_t end = 0;    // and its end tag
  unsigned version = 0;   // the archive format version the root declares
  // The first line ends in CR LF: the file was written in text mode, so a CR LF inside a
  // text stands for a line feed.
  bool textMode = false;
};

// Checks UTF-8 text. Throws std::runtime_error naming the fault and its offset for
// malformed XML, and the archive library's exception for a wrong signature or a version
// it cannot read.
ArchiveBody CheckArchiveText(std::string_view text);

// Reads a whole file. False when it cannot be opened; std::runtime_error when it is too
// large to be a document.
bool ReadArchiveFile(const std::wstring& path, std::string& bytes);

}  // namespace Velmara
