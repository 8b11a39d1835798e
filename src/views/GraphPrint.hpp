#pragma once
// Where a printed plot goes on its page, and what printing a plot without a printer
// leaves behind: the PDF's file name and the activity-log text that says where it went.

#include <ctime>
#include <string>

namespace Velmara {

// The printable area of a page in whole device pixels, and the resolution the plot is
// laid out and styled at there.
struct GraphPageArea {
  int width_ = 0;
  int height_ = 0;
  double dpi_ = 0;

  bool operator==(const GraphPageArea&) const = default;
};

// The area of widthMm x heightMm on a device of dpiX x dpiY dots per inch, rounded down:
// a pixel more would reach past the page's edge. The plot takes the vertical resolution,
// as its fonts are measured in height. Empty (all 0) for a size or resolution not above 0.
GraphPageArea GraphPageAreaOf(double widthMm, double heightMm, double dpiX, double dpiY);

// "Plot_007_Cella_3_2011_03_04_09_05_03_2011_03_11_09_05_03.pdf": the address in three
// digits, the instrument's name with every character but letters, digits, '-' and '_'
// made '_' (the name must not reach another folder), the period's ends in local time.
// Throws std::range_error for a moment without a local date-time.
std::wstring GraphPdfFileName(int address, const std::wstring& name, std::time_t from, std::time_t to);

// "No printer: plot of 007 Cella 3 written to <path>".
std::wstring GraphPdfLogText(int address, const std::wstring& name, const std::wstring& path);

}  // namespace Velmara
