#pragma once
// A node's settings from and to their texts, in settings order, for tests that compare
// settings as people read them. Header only: whoever includes it links the network layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utf8.hpp"
#include "network/Node.hpp"
#include "values/ValueText.hpp"

namespace Velmara::Test {

inline InstrPars SettingValuesOf(const Node& n, const std::vector<std::wstring>& texts) {
  InstrPars out;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const auto& range = *n.Params()[n.SettingPositions()[k]]->Range();
    boost::any v = range.NewValue();
    EXPECT_TRUE(TextToValue(range, texts[k], v, false)) << ToUtf8(texts[k]);
    out.push_back(v);
  }
  return out;
}

// A value not known reads "(empty)".
inline std::vector<std::wstring> SettingTextsOf(const Node& n, const InstrPars& values) {
  std::vector<std::wstring> out;
  for (std::size_t k = 0; k < values.size(); ++k)
    out.push_back(values[k].empty()
                      ? L"(empty)"
                      : ValueToText(*n.Params()[n.SettingPositions()[k]]->Range(), values[k], false));
  return out;
}

}  // namespace Velmara::Test
