#pragma once
// The catalogue shipped beside the test binaries, loaded once per process.

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "base/Utf8.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "catalogue/ParamLists.hpp"
#include "values/ValueText.hpp"

namespace Velmara::Test {

// True when the shipped "XML" folder loaded; later calls reuse the first load.
inline bool UseShippedCatalogue() {
  static const bool loaded = LoadXmlResources(NV_BIN_DIR "/XML", false).empty();
  return loaded;
}

inline ParList ModelReadings(const std::wstring& code) { return ReadingParams(InstrByCode(code)->Params()); }
inline ParList ModelSettings(const std::wstring& code) { return SettingParams(InstrByCode(code)->Params()); }

// Position of a key in a list; fails the test when it is not there.
inline std::size_t IndexOf(const ParList& list, const std::wstring& key) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->ParID() == key) return i;
  ADD_FAILURE() << "no parameter " << ToUtf8(key);
  return 0;
}

// The engineering value of one parameter in an image of the list.
inline double ValueIn(const ParList& list, const VUC& image, const std::wstring& key) {
  InstrPars values;
  FromVUC(list, values, image);
  const std::size_t i = IndexOf(list, key);
  return list[i]->Range()->ToDouble(values[i]);
}

// The image with one parameter changed, written as a user would type it.
inline VUC WithValue(const ParList& list, const VUC& image, const std::wstring& key, double value) {
  InstrPars values;
  FromVUC(list, values, image);
  const std::size_t i = IndexOf(list, key);
  std::wostringstream text;
  text << value;
  EXPECT_TRUE(TextToValue(*list[i]->Range(), text.str(), values[i], false)) << ToUtf8(text.str());
  return ToVUC(list, values);
}

}  // namespace Velmara::Test
