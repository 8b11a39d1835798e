#include "dialogs/FromToPick.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>

#include "HistoryFakes.hpp"
#include "OffscreenApplication.hpp"

namespace VL = Velmara;

namespace {

constexpr std::time_t kNoon = 1299236400;  // 2011-03-04 12:00:00 in Rome

class FromToPickTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Velmara::Test::StartOffscreenApplication(); }

  static VL::PeriodDialogTexts Texts(bool offer) {
    return VL::PeriodDialogTextsOf(offer, [](const VL::StaticDictInd& token) { return token.Text(); });
  }

  const VL::Test::RomeClock clock_;
};

}  // namespace

TEST_F(FromToPickTest, OkGivesTheProposedWeekAsSeconds) {
  VL::FromToPick dialog(kNoon, true, Texts(true));
  dialog.findChild<QCheckBox*>()->setChecked(true);

  dialog.accept();

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_TRUE(dialog.Picked().has_value());
  EXPECT_EQ(dialog.Picked()->from_, kNoon - 7 * 86400);
  EXPECT_EQ(dialog.Picked()->to_, kNoon);
  EXPECT_TRUE(dialog.Picked()->periodic_);
  EXPECT_EQ(dialog.windowTitle(), "CTW_ID_FROM_TO");
}

TEST_F(FromToPickTest, AnEndBeforeTheStartKeepsTheDialogOpenAndSaysWhy) {
  VL::FromToPick dialog(kNoon, false, Texts(false));
  dialog.show();
  VL::PeriodFields fields = dialog.Fields();
  std::swap(fields.from_, fields.to_);
  dialog.SetFields(fields);

  dialog.accept();

  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.Picked().has_value());
  EXPECT_EQ(dialog.Message(), QString::fromWCharArray(VL::kPeriodReversedText));
}

TEST_F(FromToPickTest, TheExportsDialogHasNoPeriodicBox) {
  VL::FromToPick dialog(kNoon, false, Texts(false));
  dialog.show();

  EXPECT_FALSE(dialog.findChild<QCheckBox*>()->isVisible());
  dialog.findChild<QCheckBox*>()->setChecked(true);  // hidden: never taken
  dialog.accept();
  ASSERT_TRUE(dialog.Picked().has_value());
  EXPECT_FALSE(dialog.Picked()->periodic_);
}
