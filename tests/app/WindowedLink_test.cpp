// The windowed program on a document whose instrument answers on a simulated line.
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../framework/EventLoop.hpp"
#include "SimulatedPlant.hpp"
#include "TempDir.hpp"
#include "app/DocHost.hpp"
#include "app/TheApp.hpp"
#include "document/VlxDoc.hpp"
#include "framework/MdiMainFrame.hpp"
#include "views/StsView.hpp"
#include "views/ViewBasics.hpp"

namespace Velmara {
namespace {

namespace fs = std::filesystem;

// Points COM1 at a device while it lives.
class PortOverride {
 public:
  explicit PortOverride(const std::string& device) { ::setenv("NORVANE_COM1", device.c_str(), 1); }
  ~PortOverride() { ::unsetenv("NORVANE_COM1"); }
};

// Pixels of the area that are clearly green: the link and alarm texts of an answering
// instrument (antialiased, so never one exact colour).
int GreenPixels(const QImage& image, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
    for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40) ++count;
    }
  return count;
}

TEST(WindowedLink, TheStatusViewShowsTheRowOfAnAnsweringInstrument) {
  Velmara::Test::TempDir dir;
  // The program starts on a new document, with the catalogue the network needs.
  TheApp app;
  ASSERT_TRUE(app.InitInstance({"-nologo"}));
  ASSERT_TRUE(app.Docs().Close());
  // A network of one instrument with periodic reception on.
  const fs::path document = dir.Path() / "plant.vlxd";
  const Velmara::Test::SimulatedPlant plant(document);
  ASSERT_EQ(plant.Error(), "");
  const PortOverride port(plant.DevicePath());

  ASSERT_TRUE(app.Docs().Open(QString::fromStdString(document.string())));
  ASSERT_NE(app.Document(), nullptr);
  VlxDoc& doc = app.Document()->Doc();
  auto* view = app.Frame().findChild<StsView*>();
  ASSERT_NE(view, nullptr);

  // The row turns from "not received" to the instrument's values, painted in the link's
  // and the alarm's colours of an answering instrument.
  const bool received = Velmara::Test::SpinUntil(
      [&] {
        const Node* node = doc.FindNode(7);
        return node != nullptr && node->ReadingsValid() &&
               StsRowOf(7, *node, doc.IntervalsAsDhms(), Rgb{}).colours_[2] == kDarkGreen;
      },
      20000);
  ASSERT_TRUE(received);
  Velmara::Test::SpinUntil([] { return false; }, 200);
  const StsRow row = StsRowOf(7, *doc.FindNode(7), doc.IntervalsAsDhms(), Rgb{});
  EXPECT_EQ(row.texts_[0], L"New instrument");
  EXPECT_EQ(row.texts_[3].find(L"***"), std::wstring::npos) << ToUtf8(row.texts_[3]);

  const QRect rowRect = view->RowRectOnScreen(7);
  ASSERT_FALSE(rowRect.isEmpty());
  const QImage shown = view->viewport()->grab().toImage();
  EXPECT_GT(GreenPixels(shown, rowRect), 20);

  app.Docs().Close();
  app.ExitInstance();
}

}  // namespace
}  // namespace Velmara
