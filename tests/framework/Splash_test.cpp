/*
 * Tests when the splash window closes. The tick rule closes once the main window exists or when
 * the mode asks to close at the first tick; close-on-input mode waits. A live test shows the
 * splash staying past its minimum time until the main window appears.
 */
#include "framework/Splash.hpp"

#include <QMainWindow>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

#include "EventLoop.hpp"

namespace Velmara {
namespace {

TEST(Splash, TickClosesOnceTheMainWindowExistsOrWhenAskedTo) {
  EXPECT_FALSE(Splash::CloseAtTick(false, 0));
  EXPECT_TRUE(Splash::CloseAtTick(true, 0));
  EXPECT_TRUE(Splash::CloseAtTick(false, Splash::kCloseAtFirstTick));
  EXPECT_FALSE(Splash::CloseAtTick(false, Splash::kCloseOnInput));
}

TEST(Splash, StaysAtLeastTheMinimumThenUntilTheMainWindowExists) {
  using namespace std::chrono_literals;
  std::unique_ptr<QMainWindow> main;
  QPixmap picture(40, 30);
  picture.fill(Qt::blue);
  QPointer<Splash> splash = new Splash(picture, 50ms, 0, [&]() -> QWidget* { return main.get(); });
  splash->show();

  // The 50 ms minimum has passed well before 250 ms, but with no main window the splash must still
  // be open.
  const bool closedEarly = ::Velmara::Test::SpinUntil([&] { return splash.isNull(); }, 250);
  main = std::make_unique<QMainWindow>();
  // The QPointer becomes null once the splash is deleted.
  const bool closedLater = ::Velmara::Test::SpinUntil([&] { return splash.isNull(); }, 2000);

  EXPECT_FALSE(closedEarly);
  EXPECT_TRUE(closedLater);
}

}  // namespace
}  // namespace Velmara
