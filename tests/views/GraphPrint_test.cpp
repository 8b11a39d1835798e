/*
 * Checks two printing helpers. The first builds the PDF file name and the log line used when there
 * is no printer. The second turns a printable area in millimetres into whole device pixels. Both
 * tests are table-driven, and each row is traced by SCOPED_TRACE so a failure names its case.
 */
#include "views/GraphPrint.hpp"

#include <gtest/gtest.h>

#include "HistoryFakes.hpp"

namespace VL = Velmara;

TEST(GraphPrint, PdfNamesTheInstrumentAndThePeriodWithinItsFolder) {
  // Held for the whole test because the expected names carry the start and end times formatted
  // under this clock.
  const VL::Test::RomeClock clock;
  struct Case {
    int address;
    const wchar_t* name;
    const wchar_t* file;
  };
  const Case cases[] = {
      {7, L"Cella 3", L"Plot_007_Cella_3_2011_03_04_09_05_03_2011_03_11_09_05_03.pdf"},
      {254, L"../../etc/x", L"Plot_254_______etc_x_2011_03_04_09_05_03_2011_03_11_09_05_03.pdf"},
      {12, L"Frigo-Nord_2", L"Plot_012_Frigo-Nord_2_2011_03_04_09_05_03_2011_03_11_09_05_03.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);

    // The address is padded to three digits, and each space, dot or slash of the name becomes an
    // underscore, so "../../etc/x" turns into six underscores then etc_x and stays inside the
    // folder. Hyphens and underscores are kept, and the end time is the start plus seven days.
    EXPECT_EQ(VL::GraphPdfFileName(c.address, c.name, 1299225903, 1299225903 + 7 * 86400), c.file);
  }
  EXPECT_EQ(VL::GraphPdfLogText(7, L"Cella 3", L"/plant/Plot_007.pdf"),
            L"No printer: plot of 007 Cella 3 written to /plant/Plot_007.pdf");
}

TEST(GraphPrint, PageAreaIsTheWholePixelsOfThePrintableAreaAtTheDevicesResolution) {
  struct Case {
    const char* page;
    double widthMm;
    double heightMm;
    double dpiX;
    double dpiY;
    VL::GraphPageArea area;
  };
  // Pixels are cut down, not rounded: 297 mm at 300 dpi is 3507.87 px, expected 3507. Any zero,
  // negative or sub-pixel side, or a zero resolution, expects an all-zero area, dpi included.
  const Case cases[] = {
      // A4 less 10 mm margins, both ways round: a pixel short rather than past the edge.
      {"A4 portrait 600 dpi", 190, 277, 600, 600, {4488, 6543, 600}},
      {"A4 landscape 600 dpi", 277, 190, 600, 600, {6543, 4488, 600}},
      {"A4 landscape 1200 dpi", 277, 190, 1200, 1200, {13086, 8976, 1200}},
      {"A4 whole page 300 dpi", 210, 297, 300, 300, {2480, 3507, 300}},
      // Whole inches land on whole pixels despite the millimetres' rounding.
      {"two inches by four", 50.8, 101.6, 300, 300, {600, 1200, 300}},
      {"taller pixels", 25.4, 25.4, 300, 600, {300, 600, 600}},
      {"narrower than a pixel", 0.01, 100, 96, 96, {}},
      {"no width", 0, 190, 600, 600, {}},
      {"no resolution", 277, 190, 0, 600, {}},
      {"negative height", 277, -190, 600, 600, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);

    const VL::GraphPageArea area = VL::GraphPageAreaOf(c.widthMm, c.heightMm, c.dpiX, c.dpiY);

    EXPECT_EQ(area.width_, c.area.width_);
    EXPECT_EQ(area.height_, c.area.height_);
    EXPECT_EQ(area.dpi_, c.area.dpi_);
  }
}
