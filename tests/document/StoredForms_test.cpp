/*
 * Tests the checks both save paths make before writing anything. A document holding a value its
 * form could not read back is refused with a reason, and the target keeps its old bytes. Values
 * right at the range edges must save and load back unchanged. Each test runs for the XML form
 * (false) and the legacy form (true); only the legacy form refuses a due time above the 32-bit
 * range or a document over 64 MiB.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "LogCapture.hpp"
#include "SampleDoc.hpp"
#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "base/Utf8.hpp"
#include "document/LegacyDocument.hpp"
#include "document/LegacyNotifier.hpp"
#include "document/PortableSerialize.hpp"
#include "network/TaskRange.hpp"

namespace Velmara {
namespace {

// Every document either form writes loads back: what it could not read back it refuses to
// write, with the reason, leaving the target as it was.
struct Unstorable {
  // name labels the trace, and damage spoils one value of a filled sample. reason is a substring
  // the refusal must contain, and legacyOnly limits a case to the legacy form.
  const char* name;
  std::function<void(VlxDocF&)> damage;
  const char* reason;
  bool legacyOnly;
};

// GetPresent looks up address 12, which FillSample always fills.
Node& Twelve(VlxDocF& doc) { return doc.pIStd_->net_.Map().GetPresent(12); }

// Options are replaced as a whole: the code copies them, sets one long member through the member
// pointer, and writes them back.
void SetOpt(VlxDocF& doc, long NodeOpt::*field, long v) {
  NodeOpt o = Twelve(doc).Opt();
  o.*field = v;
  Twelve(doc).SetOpt(o);
}

const Unstorable kCases[] = {
    {"NaN line width", [](VlxDocF& d) { d.pIGph_->gO_.gphLTh_.v_ = std::numeric_limits<float>::quiet_NaN(); },
     "non-finite number in ", false},
    {"infinite date angle", [](VlxDocF& d) { d.pIGph_->gO_.gphDAg_.v_ = std::numeric_limits<float>::infinity(); },
     "non-finite number in ", false},
    {"interval beyond range", [](VlxDocF& d) { SetOpt(d, &NodeOpt::ps_, kMaxIntervalSeconds + 1); },
     "instrument 12: ps_ 31622401 outside 0..31622400", false},
    {"negative lost-link delay", [](VlxDocF& d) { SetOpt(d, &NodeOpt::lostLinkDelay_, -5); },
     "instrument 12: lostLinkDelay_ -5 outside", false},
    {"due time beyond range", [](VlxDocF& d) { Twelve(d).St().gn_ = kMaxDueTime + 1; },
     "instrument 12: gn_ 253402300800 outside", false},
    {"due time after 2038", [](VlxDocF& d) { Twelve(d).St().vn_ = 2200000000L; },
     "the legacy form cannot hold vn_ 2200000000", true},
};

class StoredFormsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { Velmara::Test::UseTestCatalogue(); }

  // true picks the legacy save. PortableSerialize saves when its third argument is true and loads
  // when it is false, as the load further down shows.
  bool Save(VlxDocF& doc, const std::filesystem::path& file, std::string& why) {
    return GetParam() ? SaveLegacyDocument(doc, FromUtf8(file.string()), &why)
                      : PortableSerialize(doc, FromUtf8(file.string()), true, &why);
  }
};

TEST_P(StoredFormsTest, WhatCouldNotBeReadBackIsRefusedBeforeTheTargetIsTouched) {
  for (const Unstorable& c : kCases) {
    if (c.legacyOnly && !GetParam()) continue;
    SCOPED_TRACE(c.name);
    Velmara::Test::TempDir dir;
    // The target is pre-filled with "old document", so the final check shows the refused save
    // never replaced it.
    const auto file = dir.Write(GetParam() ? "net.vlx" : "net.vlxd", "old document");
    VlxDocF doc;
    Velmara::Test::FillSample(doc);
    c.damage(doc);
    Velmara::Test::LogCapture errors(ErrorLog());
    std::string why;

    EXPECT_FALSE(Save(doc, file, why));

    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(Velmara::Test::ReadFile(file), "old document");
  }
}

TEST_P(StoredFormsTest, ValuesAtTheEdgesOfTheRangesLoadBack) {
  Velmara::Test::TempDir dir;
  const auto file = dir / (GetParam() ? "net.vlx" : "net.vlxd");
  VlxDocF doc;
  Velmara::Test::FillSample(doc);
  SetOpt(doc, &NodeOpt::xs_, kMaxIntervalSeconds);
  SetOpt(doc, &NodeOpt::vs_, kMinIntervalSeconds);
  // The legacy form is tested at the 32-bit maximum and the XML form at kMaxDueTime, while vn_ at
  // kMinDueTime covers the low end.
  Twelve(doc).St().xn_ = GetParam() ? std::numeric_limits<std::int32_t>::max() : kMaxDueTime;
  Twelve(doc).St().vn_ = kMinDueTime;
  doc.pIGph_->gO_.gphLTh_.v_ = std::numeric_limits<float>::max();
  // The largest float and the negative smallest denormal check that the sign and subnormal values
  // come back exactly in each form.
  doc.pIGph_->gO_.gphDAg_.v_ = -std::numeric_limits<float>::denorm_min();
  std::string why;
  ASSERT_TRUE(Save(doc, file, why)) << why;
  VlxDocF loaded;
  RecordingNotifier notes;

  ASSERT_TRUE(GetParam() ? LoadLegacyDocument(loaded, FromUtf8(file.string()), notes, &why)
                         : PortableSerialize(loaded, FromUtf8(file.string()), false, &why))
      << why;

  EXPECT_EQ(Twelve(loaded).Opt().xs_, kMaxIntervalSeconds);
  EXPECT_EQ(Twelve(loaded).Opt().vs_, kMinIntervalSeconds);
  EXPECT_EQ(Twelve(loaded).St().xn_.load(), Twelve(doc).St().xn_.load());
  EXPECT_EQ(loaded.pIGph_->gO_.gphLTh_.v_, std::numeric_limits<float>::max());
  EXPECT_EQ(loaded.pIGph_->gO_.gphDAg_.v_, -std::numeric_limits<float>::denorm_min());
}

TEST(StoredForms, LegacySaveOfAnOversizedDocumentIsRefusedWithTheReason) {
  Velmara::Test::UseTestCatalogue();
  Velmara::Test::TempDir dir;
  const auto file = dir.Write("net.vlx", "old document");
  VlxDocF doc;
  Velmara::Test::FillSample(doc);
  NodeOpt o = Twelve(doc).Opt();
  // 17 << 20 is 17825792 characters. Stored twice at two bytes each, that is 71303168 bytes, 68
  // MiB, above the 64 MiB limit named in the reason.
  o.nm_.assign(17u << 20, L'n');  // stored twice, two bytes a character: 68 MiB
  Twelve(doc).SetOpt(o);
  Velmara::Test::LogCapture errors(ErrorLog());
  std::string why;

  EXPECT_FALSE(SaveLegacyDocument(doc, FromUtf8(file.string()), &why));

  EXPECT_NE(why.find("more than the 64 MiB it can be read with"), std::string::npos) << why;
  EXPECT_EQ(Velmara::Test::ReadFile(file), "old document");
}

// The suite names show Xml for false and Legacy for true.
INSTANTIATE_TEST_SUITE_P(BothForms, StoredFormsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& form) { return form.param ? "Legacy" : "Xml"; });

}  // namespace
}  // namespace Velmara
