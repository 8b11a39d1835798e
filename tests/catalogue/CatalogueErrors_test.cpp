/*
 * Checks that each catalogue exception type can be caught as std::exception and that its what()
 * text is exactly the class name. Each row pairs a lambda that throws one type with the text it
 * should carry, so a new exception type needs only a new row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalogue/CatalogueErrors.hpp"

namespace Velmara {
namespace {

// A catch site for std::exception sees every catalogue fault, with its class as the text.
TEST(CatalogueErrors, AreStandardExceptionsNamingTheirClass) {
  struct Case {
    std::function<void()> raise;
    const char* text;
  };
  const Case cases[] = {{[] { throw ParBadRef(); }, "ParBadRef"},
                        {[] { throw GroupBadRef(); }, "GroupBadRef"},
                        {[] { throw GroupSubBadRef(); }, "GroupSubBadRef"},
                        {[] { throw RemBadRef(); }, "RemBadRef"},
                        {[] { throw InstrBadRef(); }, "InstrBadRef"},
                        {[] { throw AlBadRef(); }, "AlBadRef"},
                        {[] { throw DictBadPos(); }, "DictBadPos"},
                        {[] { throw DictNotInit(); }, "DictNotInit"}};

  for (const Case& c : cases) {
    // caught starts empty, so a lambda that returns without throwing leaves it empty and the
    // comparison below fails.
    std::string caught;
    try {
      c.raise();
    } catch (const std::exception& e) {
      caught = e.what();
    }
    EXPECT_EQ(caught, c.text);
  }
}

}  // namespace
}  // namespace Velmara
