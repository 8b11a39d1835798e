/*
 * Reads the fields of one parsed record and logs every problem with the file name and the record
 * position before an exception leaves. Text, Texts and Require report absent content through
 * Missing, which logs and then throws std::runtime_error. Token adds a dictionary lookup on top of
 * Text.
 */
#include "catalogue/RecordReader.hpp"

#include <stdexcept>

#include "base/LockedLog.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/WideNumber.hpp"
#include "catalogue/XmlFields.hpp"
#include "catalogue/XmlText.hpp"

namespace Velmara {
namespace {

std::wstring Name(const char16_t* field) { return FromXmlCh(field); }

}  // namespace

void RecordReader::Report(const std::wstring& problem) const {
  // Each log line is indented by four blanks and ends with a line break; pos_ is the record
  // position given to the constructor.
  LogError(L"    " + file_ + L", record " + std::to_wstring(pos_) + L": " + problem + L"\n");
}

void RecordReader::Missing(const char16_t* field) const {
  const std::wstring problem = L"field \"" + Name(field) + L"\" missing or empty";
  Report(problem);
  // The exception carries the same text as the log line, in UTF-8 and without the indentation.
  throw std::runtime_error(ToUtf8(file_ + L", record " + std::to_wstring(pos_) + L": " + problem));
}

void RecordReader::ReportUnknown(const char16_t* field, const std::wstring& value,
                                 const wchar_t* what) const {
  Report(L"field \"" + Name(field) + L"\" names an unknown " + what + L" '" + value + L"'");
}

std::wstring RecordReader::Text(const char16_t* field) const {
  const xercesc::DOMElement* element = FirstElementNamed(&record_, field);
  if (element == nullptr) Missing(field);
  auto text = FirstChildText(*element);
  // Missing never returns, so *element and *text are read only when both exist. An element with no
  // text child, such as an empty tag, counts as missing.
  if (!text) Missing(field);
  return std::move(*text);
}

void RecordReader::Require(const char16_t* field) const {
  if (FirstElementNamed(&record_, field) == nullptr) Missing(field);
}

std::optional<std::int32_t> RecordReader::OptInt(const char16_t* field) const {
  const xercesc::DOMElement* element = FirstElementNamed(&record_, field);
  if (element == nullptr) return std::nullopt;
  // An element that is present but empty reads as 0, since FirstChildText gives nothing and WtoI
  // of the empty text is 0.
  return WtoI(FirstChildText(*element).value_or(L""));
}

std::optional<double> RecordReader::OptDecimal(const char16_t* field) const {
  const xercesc::DOMElement* element = FirstElementNamed(&record_, field);
  if (element == nullptr) return std::nullopt;
  return WtoF(FirstChildText(*element).value_or(L""));
}

bool RecordReader::Flag(const char16_t* field) const {
  return FirstElementNamed(&record_, field) != nullptr;
}

std::vector<std::wstring> RecordReader::Texts(const char16_t* field) const {
  std::vector<std::wstring> texts;
  for (const xercesc::DOMElement* element : ElementsNamed(&record_, field)) {
    auto text = FirstChildText(*element);
    // One empty element among several fails the whole field, and no partial list is returned.
    if (!text) Missing(field);
    texts.push_back(std::move(*text));
  }
  return texts;
}

std::size_t RecordReader::Token(const char16_t* field) const {
  const std::wstring token = Text(field);
  const auto [found, pos] = FindToken(token);
  if (found) return pos;
  ReportUnknown(field, token, L"token");
  // The unknown token is logged first, then DictBadPos leaves the reader.
  throw DictBadPos();
}

}  // namespace Velmara
