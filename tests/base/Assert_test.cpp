/*
 * Checks that a failed VL_ASSERT writes an entry to the error log and then throws AssertionFailure
 * carrying the message, and that ImmScoped reports its misuse through the same assertion path.
 */
#include "base/Assert.hpp"

#include <gtest/gtest.h>

#include "LogCapture.hpp"
#include "base/ImmScoped.hpp"

namespace VL = Velmara;

TEST(Assert, WritesTheEntryThenThrowsTheMessage) {
  VL::Test::LogCapture cap(VL::ErrorLog());

  try {
    VL_ASSERT(1 + 1 == 3, "Arithmetic broke");
    FAIL() << "no exception";
  } catch (const VL::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "Arithmetic broke");
  }

  const std::string text = cap.Text();
  // The entry is framed by a leading and a trailing newline.
  EXPECT_EQ(text.front(), '\n');
  EXPECT_NE(text.find(" - Assertion failed: Arithmetic broke - in function "), std::string::npos);
  EXPECT_NE(text.find(" - file "), std::string::npos);
  EXPECT_NE(text.find("Assert_test.cpp - line "), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
}

TEST(ImmScoped, DereferencingEmptyIsAnAssertion) {
  VL::Test::LogCapture cap(VL::ErrorLog());
  VL::ImmScoped<int> p;

  EXPECT_THROW(*p, VL::AssertionFailure);
  EXPECT_NE(cap.Text().find("Derefering null pointer!"), std::string::npos);
}

TEST(ImmScoped, ResettingAHeldObjectIsAnAssertionAndKeepsIt) {
  VL::Test::LogCapture cap(VL::ErrorLog());
  VL::ImmScoped<int> p;
  p.reset(new int(5));

  int* other = new int(6);
  // The refused reset leaves ownership of other with the caller, so the test deletes it itself,
  // and the held 5 stays.
  EXPECT_THROW(p.reset(other), VL::AssertionFailure);
  delete other;

  EXPECT_EQ(*p, 5);
  EXPECT_NE(cap.Text().find("Self resetting not null pointer!"), std::string::npos);
}
