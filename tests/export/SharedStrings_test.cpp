#include "export/SharedStrings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace YX = Velmara::YExcel;

// Each distinct text gets one index in order of first use, over many chunks of texts and
// many growths of the look-up table; texts read back unchanged, the empty one included.
TEST(SharedStrings, EachDistinctTextOnceInOrderOfFirstUse) {
  YX::SharedStrings strings;
  std::vector<std::u16string> texts;
  for (int i = 0; i < 20000; ++i) {
    std::u16string text(static_cast<std::size_t>(i % 40), static_cast<char16_t>(u'a' + i % 26));
    for (const char c : std::to_string(i)) text.push_back(static_cast<char16_t>(c));
    texts.push_back(text);
  }
  texts.push_back(u"");
  texts.push_back(std::u16string(32767, u'Ω'));

  for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(strings.Add(texts[i]), i);
  for (std::size_t i = texts.size(); i-- > 0;) ASSERT_EQ(strings.Add(texts[i]), i);

  ASSERT_EQ(strings.Size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    ASSERT_EQ(strings.At(static_cast<std::uint32_t>(i)), texts[i]) << i;
}
