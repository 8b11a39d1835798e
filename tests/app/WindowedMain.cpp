// One application object for the whole test binary, on the offscreen platform.
#include <gtest/gtest.h>

#include "framework/FrameworkApp.hpp"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The alarm script's editor is a program that does nothing.
  qputenv("VISUAL", "true");
  Velmara::FrameworkApp app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
