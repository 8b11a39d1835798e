/*
 * Drives the period dialog on the offscreen platform from a fixed noon. OK turns the shown fields
 * into a picked period in seconds, and the preset buttons overwrite whatever the fields held. A
 * reversed period keeps the dialog open with a message, and the periodic box counts only when the
 * dialog offers it. Fields and SetFields read and write the date controls directly instead of
 * typing into them.
 */
#include "dialogs/FromToPick.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include "HistoryFakes.hpp"
#include "OffscreenApplication.hpp"

namespace VL = Velmara;

namespace {

constexpr std::time_t kNoon = 1299236400;  // 2011-03-04 12:00:00 in Rome

class FromToPickTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Velmara::Test::StartOffscreenApplication(); }

  static VL::PeriodDialogTexts Texts(bool offer) {
    // Each dictionary token is shown as its own text, so the window title reads as the token's
    // name.
    return VL::PeriodDialogTextsOf(offer, [](const VL::StaticDictInd& token) { return token.Text(); });
  }

  const VL::Test::RomeClock clock_;
};

}  // namespace

TEST_F(FromToPickTest, OkGivesTheProposedWeekAsSeconds) {
  VL::FromToPick dialog(kNoon, true, Texts(true));
  // The second constructor argument offers the periodic box; with it offered, ticking the box
  // makes the pick periodic.
  dialog.findChild<QCheckBox*>()->setChecked(true);

  dialog.accept();

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_TRUE(dialog.Picked().has_value());
  // The proposed period is the week ending now: 7 × 86400 = 604800 seconds back from kNoon.
  EXPECT_EQ(dialog.Picked()->from_, kNoon - 7 * 86400);
  EXPECT_EQ(dialog.Picked()->to_, kNoon);
  EXPECT_TRUE(dialog.Picked()->periodic_);
  EXPECT_EQ(dialog.windowTitle(), "CTW_ID_FROM_TO");
}

TEST_F(FromToPickTest, PresetButtonsSetThePeriodThatOkAccepts) {
  struct Case {
    const char* button;
    long from;
  };
  for (const Case& c : {Case{"last24Hours", kNoon - 86400}, Case{"last7Days", kNoon - 7 * 86400}}) {
    SCOPED_TRACE(c.button);
    VL::FromToPick dialog(kNoon, false, Texts(false));
    VL::PeriodFields odd = dialog.Fields();
    // These fields lie far from now, so a pass shows that the button set the period and that the
    // initial proposal did not.
    odd.from_ = {2001, 1, 1, 0, 0, 0};
    odd.to_ = {2001, 1, 2, 0, 0, 0};
    dialog.SetFields(odd);
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);

    button->click();
    dialog.accept();

    ASSERT_TRUE(dialog.Picked().has_value());
    EXPECT_EQ(dialog.Picked()->from_, c.from);
    EXPECT_EQ(dialog.Picked()->to_, kNoon);
  }
}

TEST_F(FromToPickTest, AnEndBeforeTheStartKeepsTheDialogOpenAndSaysWhy) {
  VL::FromToPick dialog(kNoon, false, Texts(false));
  dialog.show();
  VL::PeriodFields fields = dialog.Fields();
  // Swapping the ends puts the end before the start.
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
