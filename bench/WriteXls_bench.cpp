// Writes the history workbook layout of the reference writers (bench/compare_anchors.sh):
// a bold title, a period row, a bold header, then ROWS rows of epoch seconds, a
// date-formatted day number, the time as text and NPARAMS numbers.
// Usage: bench_write_xls OUT.xls [ROWS=65533] [NPARAMS=20] [dec1|double]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "base/Utf8.hpp"
#include "export/CellFormat.hpp"
#include "export/FormatManager.hpp"
#include "export/Workbook.hpp"

namespace YX = Velmara::YExcel;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_write_xls OUT.xls [ROWS] [NPARAMS] [dec1|double]\n", stderr);
    return 2;
  }
  const std::string out = argv[1];
  const int rows = argc > 2 ? std::atoi(argv[2]) : 65533;
  const int params = argc > 3 ? std::atoi(argv[3]) : 20;
  // Any fourth argument other than "dec1" switches to doubles; with no fourth argument the
  // one-decimal values are used.
  const bool decimals = argc <= 4 || std::string(argv[4]) == "dec1";
  const auto start = std::chrono::steady_clock::now();

  // The fixed seed makes every run write the same numbers, so timings compare like with like.
  std::mt19937 random(1);
  std::vector<double> pool(65536);
  for (double& v : pool)
    v = decimals ? static_cast<double>(random() % 65536) / 10.0 : std::uniform_real_distribution<>(0, 1000)(random);

  const long t0 = 1299225903;
  const long step = 300;
  YX::Workbook book(1);
  YX::Worksheet* sheet = book.Sheet(0);
  const YX::FormatManager formats(book);
  YX::Font boldFont;
  boldFont.SetWeight(700);
  YX::CellFormat bold(formats);
  bold.SetFont(boldFont);
  YX::CellFormat date(formats);
  date.SetNumberFormat("YYYY-MM-DD hh:mm:ss");

  auto stamp = [](long t, const char* pattern) {
    const std::time_t when = t;
    // gmtime_r renders in UTC, so the text stamps do not depend on the machine's time zone.
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    char text[64];
    // strftime returns 0 if the text does not fit in 64 characters, which gives an empty string.
    return std::string(text, std::strftime(text, sizeof text, pattern, &parts));
  };
  sheet->CellAt(0, 0)->SetText(L"Instrument 1 - history export");
  sheet->CellAt(0, 0)->SetFormat(bold);
  sheet->CellAt(1, 0)->SetText(Velmara::FromUtf8("Period: " + stamp(t0, "%Y-%m-%d %H:%M:%S") + " - " +
                                                 stamp(t0 + (rows - 1) * step, "%Y-%m-%d %H:%M:%S")));
  std::vector<std::wstring> header = {L"Time (s)", L"Date", L"Time"};
  for (int p = 0; p < params; ++p) header.push_back(L"P" + std::to_wstring(p + 1));
  for (std::size_t c = 0; c < header.size(); ++c) {
    sheet->CellAt(2, static_cast<int>(c))->SetText(header[c]);
    sheet->CellAt(2, static_cast<int>(c))->SetFormat(bold);
  }
  // Data rows start at row 3, after the title, period and header rows.
  for (int i = 0; i < rows; ++i) {
    const int r = 3 + i;
    const long t = t0 + i * step;
    sheet->CellAt(r, 0)->SetNumber(static_cast<double>(t));
    YX::Cell* day = sheet->CellAt(r, 1);
    // Converts epoch seconds to a spreadsheet day number by adding 25569, the day count of
    // 1970-01-01 in that system; for example, t = 86400 gives 25570, shown as 1970-01-02.
    day->SetNumber(static_cast<double>(t) / 86400.0 + 25569.0);
    day->SetFormat(date);
    sheet->CellAt(r, 2)->SetText(Velmara::FromUtf8(stamp(t, "%H:%M:%S %m/%d/%y")));
    // Masking with 0xFFFF keeps every index inside the 65536-entry pool; for example, i = 1 and p
    // = 2 read pool[7919 + 262] = pool[8181].
    const unsigned base = static_cast<unsigned>(i * 7919) & 0xFFFF;
    for (int p = 0; p < params; ++p)
      sheet->CellAt(r, 3 + p)->SetNumber(pool[(base + static_cast<unsigned>(p) * 131) & 0xFFFF]);
  }
  if (!book.SaveAs(Velmara::FromUtf8(out))) {
    std::fprintf(stderr, "bench_write_xls: %s\n", book.LastError().c_str());
    return 1;
  }
  // The time covers filling the pool, building the sheet and saving it.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "bench_write_xls: %d rows x %d columns in %.3f s\n", rows, params + 3, seconds);
  return 0;
}
