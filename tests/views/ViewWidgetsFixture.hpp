#pragma once
// The widget tests' fixture: one offscreen application, the tests' own catalogue, and an
// open document on a line where nobody answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>

#include <chrono>
#include <memory>
#include <string_view>

#include "OffscreenApplication.hpp"
#include "SilentLine.hpp"
#include "TestCatalogue.hpp"
#include "base/LockedLog.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/VlxDoc.hpp"

namespace Velmara::Test {

class ViewWidgets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Velmara::Test::StartOffscreenApplication(); }
  void SetUp() override {
    UseTestCatalogue();
    SetCurrentLanguage(0);
    // The serial text and the document's life go to the logs: keep them off the output.
    SerCommLog().SetTap([](std::string_view) {});
    ActivityLog().SetTap([](std::string_view) {});
    doc_ = std::make_unique<VlxDoc>(SilentLine());
    ASSERT_TRUE(doc_->OnNewDocument());
  }
  void TearDown() override {
    doc_.reset();
    SerCommLog().SetTap({});
    ActivityLog().SetTap({});
  }

  // Instruments 1..count of the small model.
  void AddInstruments(int count) {
    for (int a = 1; a <= count; ++a) ASSERT_TRUE(doc_->AddInstrument(a, L"K632B1")) << a;
  }

  std::unique_ptr<VlxDoc> doc_;
};

// Collects what a widget was asked to repaint.
class PaintRegions : public QObject {
 public:
  QRegion painted_;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_ += static_cast<QPaintEvent*>(event)->region();
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace Velmara::Test
