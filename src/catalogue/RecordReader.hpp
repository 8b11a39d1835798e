#pragma once
// Reads the fields of one record of a resource file. A missing field or an unknown key is
// logged with the file, the record and the field before the error leaves the loader.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <xercesc/dom/DOMElement.hpp>

#include "base/Utf8.hpp"
#include "catalogue/XmlFields.hpp"
#include "catalogue/XmlParse.hpp"

namespace Velmara {

class RecordReader {
 public:
  // `file` names the file in the log lines; `pos` is the record's position.
  RecordReader(const xercesc::DOMElement& record, const std::wstring& file, std::size_t pos)
      : record_(record), file_(file), pos_(pos) {}

  // Required text: the field must exist and have content; throws std::runtime_error.
  std::wstring Text(const char16_t* field) const;
  // Required element whose content is not read; throws std::runtime_error.
  void Require(const char16_t* field) const;
  // Optional numbers: absent when no element of that name exists.
  std::optional<std::int32_t> OptInt(const char16_t* field) const;
  std::optional<double> OptDecimal(const char16_t* field) const;
  // Presence flag: true when an element of that name exists, whatever it holds.
  bool Flag(const char16_t* field) const;
  // Every element of that name, in document order, each a required text.
  std::vector<std::wstring> Texts(const char16_t* field) const;
  // A token field: its dictionary position; DictBadPos when the token is unknown.
  std::size_t Token(const char16_t* field) const;

  // A reference field: the position of the key in a table loaded before; the table's
  // reference exception when the key is unknown.
  template <class Table>
  std::size_t Ref(const Table& table, const char16_t* field) const {
    return RefOf(table, field, Text(field));
  }
  template <class Table>
  std::size_t RefOf(const Table& table, const char16_t* field, const std::wstring& key) const {
    if (const auto pos = table.Find(key)) return *pos;
    ReportUnknown(field, key, L"key");
    return table.PositionOf(key);  // throws the table's exception
  }

  // Logs that the field names something unknown: "key", "token", ...
  void ReportUnknown(const char16_t* field, const std::wstring& value, const wchar_t* what) const;
  // Logs a problem of this record, naming the file and the record.
  void Report(const std::wstring& problem) const;

 private:
  [[noreturn]] void Missing(const char16_t* field) const;

  const xercesc::DOMElement& record_;
  const std::wstring& file_;
  std::size_t pos_;
};

// Parses folder / fileName and calls load(count, reader), where reader(i) gives the reader
// of record i; false when the file cannot be parsed.
template <class Load>
bool ForEachRecord(const std::filesystem::path& folder, const char* fileName,
                   const char16_t* recordName, Load load) {
  const auto file = folder / fileName;
  const auto parsed = ParseXmlFile(file);
  if (parsed->Document() == nullptr) return false;
  const std::wstring name = FromUtf8(file.string());
  const auto records = ElementsNamed(parsed->Document(), recordName);
  load(records.size(), [&](std::size_t i) { return RecordReader(*records[i], name, i); });
  return true;
}

}  // namespace Velmara
