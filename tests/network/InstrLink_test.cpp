/*
 * Checks the link state machine NextLinkState against a table of transitions. Also checks that
 * LinkText translates a known state and refuses an unknown value.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestCatalogue.hpp"
#include "network/InstrLink.hpp"

namespace Velmara {
namespace {

TEST(InstrLink, NextStateFollowsTheLinkRule) {
  struct Case {
    InstrLink from;
    bool ok;
    long now, deadline, timeout;
    InstrLink to;
    long deadlineAfter;
  };
  // A failure from to_check or yes_link opens a grace period ending at now + timeout (100 + 60 =
  // 160, 200 + 60 = 260). A failure at or past that deadline gives no_link or lost_link. Any
  // success gives yes_link and leaves the deadline as it was.
  const Case cases[] = {
      {LS_to_check, true, 100, 0, 60, LS_yes_link, 0},
      {LS_to_check, false, 100, 0, 60, LS_not_yet, 160},
      {LS_to_check, false, 100, 0, 0, LS_no_link, 100},  // zero timeout: no grace
      {LS_not_yet, false, 159, 160, 60, LS_not_yet, 160},
      {LS_not_yet, false, 160, 160, 60, LS_no_link, 160},
      {LS_not_yet, true, 170, 160, 60, LS_yes_link, 160},
      {LS_no_link, false, 999, 160, 60, LS_no_link, 160},
      {LS_no_link, true, 999, 160, 60, LS_yes_link, 160},
      {LS_yes_link, false, 200, 160, 60, LS_int_link, 260},
      {LS_yes_link, false, 200, 160, 0, LS_lost_link, 200},
      {LS_int_link, false, 259, 260, 60, LS_int_link, 260},
      {LS_int_link, false, 260, 260, 60, LS_lost_link, 260},
      {LS_lost_link, false, 999, 260, 60, LS_lost_link, 260},
      {LS_lost_link, true, 999, 260, 60, LS_yes_link, 260},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << (c.ok ? " ok" : " fail") << " at " << c.now);
    // deadline is an in-out argument, so it is copied from the row and checked after the call.
    long deadline = c.deadline;

    const InstrLink to = NextLinkState(c.from, c.ok, c.now, c.timeout, deadline);

    EXPECT_EQ(to, c.to);
    EXPECT_EQ(deadline, c.deadlineAfter);
  }
}

TEST(InstrLink, TextIsTranslatedAndUnknownValuesAreRefused) {
  Velmara::Test::UseTestCatalogue();

  // In the test catalogue, a translated text reads as "EN " followed by its key.
  EXPECT_EQ(LinkText(LS_lost_link), L"EN CTW_LS_lost_link");
  try {
    LinkText(static_cast<InstrLink>(6));
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid argument in LinkText(Node::InstrLink k)");
  }
}

}  // namespace
}  // namespace Velmara
