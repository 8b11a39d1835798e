#include "views/GraphPrint.hpp"

#include <gtest/gtest.h>

#include "HistoryFakes.hpp"

namespace VL = Velmara;

TEST(GraphPrint, PdfNamesTheInstrumentAndThePeriodWithinItsFolder) {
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

    EXPECT_EQ(VL::GraphPdfFileName(c.address, c.name, 1299225903, 1299225903 + 7 * 86400), c.file);
  }
  EXPECT_EQ(VL::GraphPdfLogText(7, L"Cella 3", L"/plant/Plot_007.pdf"),
            L"No printer: plot of 007 Cella 3 written to /plant/Plot_007.pdf");
}
