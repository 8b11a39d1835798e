#pragma once
// Reads a workbook back with an independent reader (python3 with xlrd) for the tests.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Velmara::Test {

// What xlrd saw. Texts are UTF-8; numbers keep the exact double.
struct XlsBook {
  struct Xf {
    std::string font;
    int height = 0;
    int weight = 0;
    bool bold = false;
    bool italic = false;
    std::string numberFormat;
  };
  struct Cell {
    int type = 0;  // xlrd: 1 text, 2 number, 3 date, 5 error, 6 blank
    std::string text;
    double number = 0.0;
    int errorCode = 0;
    int xf = 0;
  };
  struct Sheet {
    std::string name;
    int rows = 0;
    int columns = 0;
    std::map<std::pair<int, int>, Cell> cells;
  };

  bool read = false;  // false when the reader failed; the test has been failed then
  int dateMode = -1;
  std::vector<Xf> xfs;
  std::vector<Sheet> sheets;

  // The cell, or nullptr when xlrd saw none there.
  const Cell* At(int sheet, int row, int column) const;
  // The format of a cell that exists.
  const Xf& XfOf(const Cell& cell) const { return xfs.at(static_cast<std::size_t>(cell.xf)); }
};

// Runs the reader on the file; on failure adds a test failure naming the reason.
XlsBook ReadXls(const std::filesystem::path& file);

// A python3 on PATH that has xlrd, or empty.
std::string PythonWithXlrd();

}  // namespace Velmara::Test
