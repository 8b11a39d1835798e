/*
 * Reads an exported workbook back through an outside reader so tests can check what was written.
 * PythonWithXlrd searches PATH once for a python3 that can import xlrd and caches the result for
 * the process. ReadXls runs that interpreter on the probe script named by NV_XLS_PROBE and sends
 * stdout and stderr to files in a scratch directory. It then parses the output line by line; each
 * line starts with a tag of book, xf, sheet or cell. Strings arrive hex-encoded, with "-" for an
 * empty one.
 */
#include "XlsProbe.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <unistd.h>

#include "TempDir.hpp"

namespace Velmara::Test {

namespace {

// Single-quotes text for the POSIX shell: each embedded quote closes the quoting, adds an escaped
// quote and reopens it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// Turns pairs of hex digits into bytes, so "4142" gives "AB"; the loop condition drops a lone
// trailing digit.
std::string Unhex(const std::string& hex) {
  if (hex == "-") return {};
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

}  // namespace

std::string PythonWithXlrd() {
  // The first python3 on PATH may lack xlrd (a private installation before the system's).
  static const std::string found = [] {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
      if (folder.empty()) continue;
      const std::string python = folder + "/python3";
      if (::access(python.c_str(), X_OK) != 0) continue;
      // Exit status 0 from the import means the module is present; all of its output is discarded.
      const std::string check = Quoted(python) + " -c 'import xlrd' >/dev/null 2>&1";
      if (std::system(check.c_str()) == 0) return python;
    }
    return std::string();
  }();
  return found;
}

const XlsBook::Cell* XlsBook::At(int sheet, int row, int column) const {
  if (sheet < 0 || static_cast<std::size_t>(sheet) >= sheets.size()) return nullptr;
  const auto& cells = sheets[static_cast<std::size_t>(sheet)].cells;
  const auto it = cells.find({row, column});
  return it == cells.end() ? nullptr : &it->second;
}

XlsBook ReadXls(const std::filesystem::path& file) {
  XlsBook book;
  const std::string python = PythonWithXlrd();
  if (python.empty()) {
    ADD_FAILURE() << "no python3 with the xlrd module on PATH (Debian package python3-xlrd); "
                     "it reads the workbooks back";
    return book;
  }
  const TempDir scratch;
  const auto out = scratch / "probe.out";
  const auto err = scratch / "probe.err";
  const std::string command = Quoted(python) + " " + Quoted(NV_XLS_PROBE) + " " +
                              Quoted(file.string()) + " >" + Quoted(out.string()) + " 2>" +
                              Quoted(err.string());
  // On a nonzero exit the book comes back with read still false, and the reader's stderr is put
  // into the failure message.
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "xlrd could not read " << file << ":\n" << ReadFile(err);
    return book;
  }

  std::istringstream lines(ReadFile(out));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "book") {
      // The sheet count is read only to move past it; sheets are counted by their own lines.
      int sheets = 0;
      in >> sheets >> book.dateMode;
    } else if (kind == "xf") {
      XlsBook::Xf xf;
      int index = 0, bold = 0, italic = 0;
      std::string font, format;
      in >> index >> font >> xf.height >> xf.weight >> bold >> italic >> format;
      xf.font = Unhex(font);
      xf.numberFormat = Unhex(format);
      xf.bold = bold != 0;
      xf.italic = italic != 0;
      // The position in xfs comes from line order, and XfOf uses that position as the cell's xf
      // index.
      book.xfs.push_back(xf);
    } else if (kind == "sheet") {
      XlsBook::Sheet sheet;
      int index = 0;
      std::string name;
      in >> index >> name >> sheet.rows >> sheet.columns;
      sheet.name = Unhex(name);
      book.sheets.push_back(sheet);
    } else if (kind == "cell") {
      XlsBook::Cell cell;
      int sheet = 0, row = 0, column = 0;
      std::string value;
      in >> sheet >> row >> column >> cell.type >> value >> cell.xf;
      // Type 1 holds hex text, 2 and 3 a double (a date stays its serial number) and 5 an integer
      // error code; other types such as 6, blank, keep only type and xf.
      if (cell.type == 1)
        cell.text = Unhex(value);
      else if (cell.type == 2 || cell.type == 3)
        cell.number = std::strtod(value.c_str(), nullptr);
      else if (cell.type == 5)
        cell.errorCode = std::stoi(value);
      // at() throws std::out_of_range if the sheet's line has not come yet; a repeated row and
      // column overwrites the earlier cell.
      book.sheets.at(static_cast<std::size_t>(sheet)).cells[{row, column}] = cell;
    }
  }
  // Set only after the whole output has been parsed.
  book.read = true;
  return book;
}

}  // namespace Velmara::Test
