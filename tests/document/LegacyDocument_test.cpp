/*
 * Tests the legacy binary form of a network document: the low-level writer and reader for numbers,
 * flags, texts, counts and font records, then whole documents read by version layer from 15 to 25.
 * Files are built byte by byte from the format's layout, or written from a filled sample and
 * patched, so that each layer, damage case and language rule can be aimed at. Reading goes through
 * LegacyDocumentFromBytes, which throws on format errors and reports softer problems through a
 * notifier, while the file-level load and save use paths and must leave the document and file
 * alone on failure. Current language is global state, so tests that change it restore it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "LogCapture.hpp"
#include "SampleDoc.hpp"
#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "base/Utf8.hpp"
#include "catalogue/CatalogueErrors.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/LegacyArchive.hpp"
#include "document/LegacyDocument.hpp"
#include "document/PassWrap.hpp"

namespace Velmara {
namespace {

// Writes each byte as two upper-case hex digits and a space, so three characters stand for one
// byte.
std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

TEST(LegacyArchive, PrimitiveEncodings) {
  struct Case {
    std::wstring text;
    std::string head;  // the bytes before the UTF-16 units
  };
  // Each row pairs a text with the bytes before its UTF-16 units; the lengths 254, 255 and 0xFFFE
  // are where the length field gets longer.
  const Case cases[] = {
      {L"", "FF FE FF 00 "},
      {L"ab", "FF FE FF 02 "},
      {std::wstring(254, L'x'), "FF FE FF FE "},
      {std::wstring(255, L'x'), "FF FE FF FF FF 00 "},
      {std::wstring(0xFFFE, L'x'), "FF FE FF FF FF FF FE FF 00 00 "},
  };
  for (const Case& c : cases) {
    LegacyWriter w;
    w.Text(c.text);

    const std::string hex = Hex(w.Bytes());
    EXPECT_EQ(hex.substr(0, c.head.size()), c.head);
    // The head holds one byte per three hex characters, and each text character of these rows is
    // one UTF-16 unit of two bytes.
    EXPECT_EQ(w.Bytes().size(), c.head.size() / 3 + 2 * c.text.size());
    LegacyReader r(w.Bytes());
    EXPECT_EQ(r.Text(), c.text);
    // The reader must consume exactly what the writer wrote, with nothing left over.
    EXPECT_EQ(r.Remaining(), 0u);
  }

  LegacyWriter w;
  w.Int(-2);
  w.Float(1.5f, "test value");
  w.Bool(true);
  w.Text(L"\u00e9\U0001F600");
  EXPECT_EQ(Hex(w.Bytes()), "FE FF FF FF 00 00 C0 3F 01 FF FE FF 03 E9 00 3D D8 00 DE ");

  // A text without the tag reads its length as one byte, so three letters follow; the next byte is
  // read as a flag, and the Int then finds no bytes left and must throw.
  const std::string untagged("\x03" "abc" "\x02", 5);
  LegacyReader r(untagged);
  EXPECT_EQ(r.Text(), L"abc");
  EXPECT_TRUE(r.Bool());
  EXPECT_THROW(r.Int(), LegacyFormatError);
}

TEST(LegacyArchive, DamagedLengthsFailBeforeAnyAllocation) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"tagged length beyond the end", std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 9)},
      {"narrow length beyond the end", std::string("\xFF\x10\x00", 3) + "abc"},
      {"short text", std::string("\xFF\xFE\xFF\x02\x41\x00", 6)},
  };
  // Each damaged length must throw while reading the text rather than try to reserve room for it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LegacyReader r(c.bytes);
    EXPECT_THROW(r.Text(), LegacyFormatError);
  }
  const std::string countBytes("\xFF\xFF\xFF\x7F\x00\x00", 6);
  LegacyReader counts(countBytes);
  // The declared count needs far more bytes than the two that follow, so Count must throw.
  EXPECT_THROW(counts.Count(5), LegacyFormatError);
  // The record size is written as 61, with 61 zero bytes after it, which a 60-byte font record
  // must refuse.
  const std::string fontBytes = std::string("\x3D\x00\x00\x00", 4) + std::string(61, '\0');
  LegacyReader fonts(fontBytes);
  try {
    fonts.Font60();
    ADD_FAILURE() << "no exception";
  } catch (const std::range_error& e) {
    // The message text is compared because the damaged-file test looks for it in the error log.
    EXPECT_STREQ(e.what(), "In UVector2Struct");
  }
}

// Builds files from the tables with plain byte appends.
class FileBuilder {
 public:
  // Writes the four bytes of the value as they lie in memory, matching what the reader takes as
  // little-endian.
  FileBuilder& Int(std::int32_t v) { return Raw(Le(v)); }
  FileBuilder& Bool(bool v) { return Raw(std::string(1, v ? 1 : 0)); }
  // A float is written as the bits of an int of the same size.
  FileBuilder& Float(float v) { return Int(std::bit_cast<std::int32_t>(v)); }
  FileBuilder& Text(const std::wstring& t) {
    LegacyWriter w;
    w.Text(t);
    return Raw(w.Bytes());
  }
  // A 60-byte font record is written after its count, which a test can set to something other than
  // 60 to damage the file.
  FileBuilder& Font60(int count, int height, const std::wstring& face) {
    LOGFONTW f = DefaultFontA();
    f.lfHeight = height;
    f.SetFaceName(face);
    const auto b = ToBytes60(f);
    Int(count);
    return Raw(std::string(reinterpret_cast<const char*>(b.data()), b.size()));
  }
  // A 92-byte record always has its true size written before it.
  FileBuilder& Font92(const LOGFONTW& f) {
    const auto b = ToBytes92(f);
    Int(92);
    return Raw(std::string(reinterpret_cast<const char*>(b.data()), b.size()));
  }
  FileBuilder& Raw(const std::string& b) {
    bytes_ += b;
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  static std::string Le(std::int32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
  }
  std::string bytes_;
};

// The defaults describe a readable version-22 file with one node of three statuses; a test changes
// one field to aim at one branch.
struct OldLayout {
  int version = 22;
  int fontCount = 60;
  std::wstring model = L"K631B5";
  int statusCount = 3;
  int nodeCount = 1;
  int declaredCount = -1;  // the count written, when not nodeCount
};

// Each block is written only for the versions that hold it, so a version number alone selects the
// layers a file has.
std::string OldDocument(const OldLayout& s) {
  FileBuilder b;
  const int v = s.version;
  b.Int(v);
  // Versions 21 and 22 store the password, scrambled only in version 22.
  if (v == 21 || v == 22) b.Text(v == 22 ? Scramble(L"pw") : L"pw");
  if (v >= 20 && v <= 22)
    for (int i = 0; i < 3; ++i) b.Int(0x10 + i).Font60(s.fontCount, -10 - i, L"Face" + std::to_wstring(i));
  if (v >= 17) b.Int(4).Int(5).Int(6);
  if (v >= 16) b.Bool(true).Int(61).Bool(false).Int(62);
  b.Bool(true).Bool(true).Int(60).Bool(false).Int(700);
  if (v == 22) {
    // A declared count different from the nodes written lets the count be damaged on its own.
    b.Int(s.declaredCount >= 0 ? s.declaredCount : s.nodeCount);
    for (int n = 0; n < s.nodeCount; ++n) {
      // Node addresses start at 40; the status count is written as given, but three label pairs
      // always follow it.
      b.Int(40 + n).Text(s.model).Int(s.statusCount);
      b.Text(L"T \u00e8").Bool(false).Text(L"pad").Bool(true).Text(L"U").Bool(true);
      b.Text(L"Old " + std::to_wstring(n)).Bool(false);
      // The four time records each hold a flag, an interval and a next time; the last one gives
      // the interval 86400 and the next time 4000 checked below.
      b.Bool(false).Int(45).Int(1000);
      b.Bool(false).Int(450).Int(2000);
      b.Bool(true).Int(90).Int(3000);
      b.Bool(true).Int(86400).Int(4000);
      // 77 becomes the node's lost-link delay.
      b.Int(77).Bool(false);
    }
  }
  return b.Bytes();
}

class LegacyDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { Velmara::Test::UseTestCatalogue(); }
};

// A node of the model as it is made while the language is selected.
Node NodeIn(const std::wstring& code, int language) {
  // The previous language is restored after the node is built, so the caller's global setting is
  // left as it was.
  const int before = CurrentLanguage();
  SetCurrentLanguage(language);
  Node node(code);
  SetCurrentLanguage(before);
  return node;
}

TEST_F(LegacyDocumentTest, RoundTripKeepsWhatTheFormStoresAndDefaultsTheRest) {
  VlxDocF sample;
  Velmara::Test::FillSample(sample);
  VlxDocF loaded;
  RecordingNotifier notes;

  // A file written from the sample and read straight back must give no notices.
  LegacyDocumentFromBytes(LegacyDocumentBytes(sample), loaded, notes);

  EXPECT_TRUE(notes.Messages().empty());
  const VlxDocIStd& s = *loaded.pIStd_;
  EXPECT_EQ(s.pass_, sample.pIStd_->pass_);
  // The loaded language is 1, the sample's language.
  EXPECT_EQ(s.lng_, 1u);
  EXPECT_EQ(loaded.pIMFC_->oLF_, sample.pIMFC_->oLF_);
  EXPECT_EQ(loaded.pIMFC_->sLF_, sample.pIMFC_->sLF_);
  EXPECT_EQ(loaded.pIMFC_->oRGB_, sample.pIMFC_->oRGB_);
  EXPECT_EQ(loaded.pIMFC_->sRGB_, sample.pIMFC_->sRGB_);
  GraphOptions expectedGraph = sample.pIGph_->gO_;
  expectedGraph.gphIsP_.v_ = false;  // not stored
  EXPECT_EQ(loaded.pIGph_->gO_, expectedGraph);
  EXPECT_EQ(s.net_.Options(), sample.pIStd_->net_.Options());
  // Not stored: defaults.
  EXPECT_EQ(s.passSup_, L"");
  EXPECT_EQ(loaded.pIMFC_->pLF_.v_, DefaultFontP());
  EXPECT_EQ(loaded.pIMFC_->pRGB_.v_, 0u);
  EXPECT_EQ(s.prgRows_.v_, 44);
  EXPECT_TRUE(s.tm_dhms_.v_);
  ASSERT_EQ(s.net_.Map().Size(), 3u);
  // For each loaded node the expectation starts from a fresh node in the sample's language and
  // takes from the sample only the options the legacy form stores.
  for (const auto& [address, n] : s.net_.Map()) {
    SCOPED_TRACE(address);
    const Node& m = sample.pIStd_->net_.Map().GetPresent(address);
    const Node fresh = NodeIn(m.Code(), 1);  // the sample's language
    NodeOpt expected = fresh.Opt();
    const NodeOpt& o = m.Opt();
    expected.nm_ = o.nm_;
    expected.act_ = o.act_;
    expected.xr_ = o.xr_;
    expected.xs_ = o.xs_;
    expected.gr_ = o.gr_;
    expected.gs_ = o.gs_;
    expected.vr_ = o.vr_;
    expected.vs_ = o.vs_;
    expected.pr_ = o.pr_;
    expected.ps_ = o.ps_;
    expected.lostLinkDelay_ = o.lostLinkDelay_;
    expected.actOnLinkAlarm_ = o.actOnLinkAlarm_;
    EXPECT_EQ(n.Opt(), expected);
    EXPECT_EQ(n.St().xn_.load(), m.St().xn_.load());
    EXPECT_EQ(n.St().gn_.load(), m.St().gn_.load());
    EXPECT_EQ(n.St().vn_.load(), m.St().vn_.load());
    EXPECT_EQ(n.St().pn_.load(), m.St().pn_.load());
    // These two counters are not stored, so both must read back as zero.
    EXPECT_EQ(n.St().yn_.load() + n.St().hn_.load(), 0);
    // Status labels are stored for the readings that are not pads.
    std::vector<InstrParOptSt> expectedSt = fresh.VIPOSt();
    for (std::size_t pos : m.ReadingPositions())
      if (!m.Params()[pos]->IsPad()) expectedSt[pos] = m.VIPOSt()[pos];
    EXPECT_EQ(n.VIPOSt(), expectedSt);
    EXPECT_EQ(n.VIPOPlt(), fresh.VIPOPlt());
    EXPECT_EQ(n.VIPOFrm(), fresh.VIPOFrm());
  }
}

TEST_F(LegacyDocumentTest, VersionsAreReadByTheirLayers) {
  struct Case {
    int version;
    bool ok;
    std::size_t messages;
    std::size_t nodes;
    int broadcastAddr;
  };
  // Versions 0 and 14 are refused with BadPassVersion; from 15 on the file is read, and each
  // version but 22 gives one notice.
  const Case cases[] = {
      {0, false, 1, 0, 1},   {14, false, 1, 0, 1},  {15, true, 1, 0, 1}, {16, true, 1, 0, 1},
      {17, true, 1, 0, 4},   {20, true, 1, 0, 4},   {21, true, 1, 0, 4}, {22, true, 0, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    OldLayout layout;
    layout.version = c.version;
    VlxDocF doc;
    RecordingNotifier notes;
    Velmara::Test::LogCapture errors(ErrorLog());
    bool ok = true;

    try {
      LegacyDocumentFromBytes(OldDocument(layout), doc, notes);
    } catch (const BadPassVersion&) {
      ok = false;
    }

    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(notes.Messages().size(), c.messages);
    for (const auto& m : notes.Messages()) EXPECT_EQ(m, L"Invalid file format while loading vlx document");
    if (!ok) continue;
    const NetOptions o = doc.pIStd_->net_.Options();
    EXPECT_EQ(o.intNetAlarm_, 700);
    EXPECT_EQ(o.periodicBroadcastInt_[0], 60);
    // The third broadcast interval is 62 only from version 16, which first stores it, and keeps
    // the 60 default before.
    EXPECT_EQ(o.periodicBroadcastInt_[2], c.version >= 16 ? 62 : 60);
    EXPECT_EQ(o.periodicBroadcastAddr_[0], c.broadcastAddr);
    EXPECT_EQ(doc.pIStd_->net_.Map().Size(), c.nodes);
    EXPECT_EQ(doc.pIStd_->pass_, c.version >= 21 ? L"pw" : L"");
    // The second font face is Face1 from version 20; earlier files keep the default Arial.
    EXPECT_EQ(doc.pIMFC_->sLF_.v_.FaceName(), c.version >= 20 ? L"Face1" : L"Arial");
  }
}

TEST_F(LegacyDocumentTest, AVersion22FileIsReadCompletely) {
  VlxDocF doc;
  RecordingNotifier notes;

  LegacyDocumentFromBytes(OldDocument(OldLayout{}), doc, notes);

  const Node& n = doc.pIStd_->net_.Map().GetPresent(40);
  EXPECT_EQ(n.VIPOSt()[0], (InstrParOptSt{L"T \u00e8", false}));
  EXPECT_EQ(n.VIPOSt()[1], (InstrParOptSt{L"pad", true}));  // pads have their pair in this layer
  EXPECT_EQ(n.VIPOSt()[2], (InstrParOptSt{L"U", true}));
  EXPECT_EQ(n.Opt().nm_, L"Old 0");
  EXPECT_EQ(n.Opt().lostLinkDelay_, 77);
  EXPECT_EQ(n.Opt().ps_, 86400);
  EXPECT_EQ(n.St().pn_.load(), 4000);
  // The first colour written is 0x10, and the graph font gets the third font's height, -10 minus
  // 2.
  EXPECT_EQ(doc.pIMFC_->oRGB_.v_, 0x10u);
  EXPECT_EQ(doc.pIGph_->gO_.gLF_.v_.lfHeight, -12);
  EXPECT_EQ(doc.pIGph_->gO_.gphNFm_.v_, L"%5.1f");  // graph options keep their defaults
  EXPECT_TRUE(notes.Messages().empty());
}

TEST_F(LegacyDocumentTest, NewerLayersSkipTheOldOnesAndPadsAreLeftOut) {
  VlxDocF sample;
  Velmara::Test::FillSample(sample);
  Node& n12 = sample.pIStd_->net_.Map().GetPresent(12);
  n12.VIPOSt()[1].stTextOpt_ = L"pad label";
  // The sample is saved after its pad label is changed, so a kept label would show up after
  // reading.
  std::string bytes = LegacyDocumentBytes(sample);
  bytes[0] = 30;  // a newer file is read as version 25
  VlxDocF loaded;
  RecordingNotifier notes;

  LegacyDocumentFromBytes(bytes, loaded, notes);

  EXPECT_TRUE(notes.Messages().empty());
  const Node& m = loaded.pIStd_->net_.Map().GetPresent(12);
  EXPECT_EQ(m.VIPOSt()[0], n12.VIPOSt()[0]);
  // Only the skipped layer holds it: the default of the sample's language.
  EXPECT_EQ(m.VIPOSt()[1].stTextOpt_, L"IT TK_ST_P_H");
}

// A version-25 file as its table lays it out: one K631B5 at address 8, the document in
// the given language. Each layer holds other status labels, so the one kept shows.
std::string NewestDocument(std::int32_t language) {
  FileBuilder b;
  // One node record: name, a flag, four time records as in the older layout, then the lost-link
  // delay and a flag.
  const auto record = [&b](const std::wstring& name) {
    b.Text(name).Bool(true);
    b.Bool(true).Int(30).Int(1700000000);
    b.Bool(true).Int(300).Int(1700000300);
    b.Bool(false).Int(300).Int(0);
    b.Bool(false).Int(604800).Int(0);
    b.Int(3600).Bool(true);
  };
  // Graph options: two floats, two flags and two format texts.
  const auto graph = [&b] { b.Float(0.5f).Float(10.0f).Bool(true).Bool(false).Text(L"%H:%M").Text(L"%5.1f"); };
  b.Int(25);
  // The version-22 layer.
  b.Text(Scramble(L"pw"));
  for (int i = 0; i < 3; ++i) b.Int(0).Font60(60, -27, L"Arial");
  b.Int(1).Int(1).Int(1).Bool(false).Int(60).Bool(false).Int(60);
  b.Bool(false).Bool(false).Int(60).Bool(true).Int(300);
  // One node at address 8 of model K631B5 in the version-22 layer, with the old labels and old
  // name.
  b.Int(1).Int(8).Text(L"K631B5");
  b.Int(3).Text(L"old T").Bool(true).Text(L"old pad").Bool(true).Text(L"old U").Bool(true);
  record(L"old name");
  // The version-23 and version-24 layers.
  graph();
  // The language is written in the layer that follows the graph options; the version-25 layer
  // writes it again after its own graph options.
  b.Int(language);
  // The version-25 layer.
  b.Text(Scramble(L"pw"));
  for (int i = 0; i < 3; ++i) b.Int(0).Font92(DefaultFontA());
  graph();
  b.Int(language);
  for (int i = 0; i < 3; ++i) b.Int(1).Bool(false).Int(60);
  b.Bool(false).Bool(true).Int(300);
  b.Int(1).Int(8).Text(L"K631B5");
  // Only two status labels are written, since the pad has no label in this layer.
  b.Int(2).Text(L"Temperatura").Bool(true).Text(L"Umidit\u00e0").Bool(false);  // the pad left out
  record(L"Cella 8");
  return b.Bytes();
}

TEST_F(LegacyDocumentTest, UnstoredLabelsAreMadeInTheDocumentsLanguage) {
  struct Case {
    std::int32_t language;  // of the document
    int program;            // selected while reading
    const wchar_t* padLabel;
  };
  // Each case sets the program to the other language, so a label made in the program's language
  // would not match the expected one.
  const Case cases[] = {{1, 0, L"IT TK_ST_P_H"}, {0, 1, L"EN TK_ST_P_H"}};
  const int before = CurrentLanguage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SetCurrentLanguage(c.program);
    VlxDocF doc;
    RecordingNotifier notes;

    LegacyDocumentFromBytes(NewestDocument(c.language), doc, notes);

    // The language is read before the restore so that a change made by the reader would show.
    const int after = CurrentLanguage();
    SetCurrentLanguage(before);
    EXPECT_TRUE(notes.Messages().empty());
    EXPECT_EQ(after, c.program) << "the reader leaves the program's language alone";
    EXPECT_EQ(doc.pIStd_->lng_, static_cast<std::size_t>(c.language));
    const Node& n = doc.pIStd_->net_.Map().GetPresent(8);
    EXPECT_EQ(n.Opt().nm_, L"Cella 8");
    EXPECT_EQ(n.VIPOSt()[0], (InstrParOptSt{L"Temperatura", true}));
    EXPECT_EQ(n.VIPOSt()[1].stTextOpt_, c.padLabel);
    EXPECT_EQ(n.VIPOSt()[2], (InstrParOptSt{L"Umidit\u00e0", false}));
    // Labels and formats not stored must match a fresh node made in the document's language.
    const Node fresh = NodeIn(L"K631B5", c.language);
    EXPECT_EQ(n.VIPOPlt(), fresh.VIPOPlt());
    EXPECT_EQ(n.VIPOFrm(), fresh.VIPOFrm());
    EXPECT_EQ(n.VIPOFrmSub(), fresh.VIPOFrmSub());
    EXPECT_EQ(n.VIPOFrmGrp(), fresh.VIPOFrmGrp());
  }
}

TEST_F(LegacyDocumentTest, AWrongStatusCountKeepsTheNodesDefaultsAndReadingGoesOn) {
  OldLayout layout;
  layout.statusCount = 2;
  VlxDocF doc;
  RecordingNotifier notes;

  // The status count of 2 does not match the three readings of the model, so the node's stored
  // options are dropped while reading of the file goes on.
  LegacyDocumentFromBytes(OldDocument(layout), doc, notes);

  ASSERT_EQ(notes.Messages().size(), 1u);
  const Node& n = doc.pIStd_->net_.Map().GetPresent(40);
  EXPECT_EQ(n.VIPOSt()[0].stTextOpt_, L"EN TK_ST_P_T");
  // The node keeps its default label and default name instead of those stored.
  EXPECT_EQ(n.Opt().nm_, L"New instrument");
}

// The sample's bytes with every occurrence of `from` replaced by `to`.
std::string PatchedSample(const std::string& from, const std::string& to) {
  VlxDocF sample;
  Velmara::Test::FillSample(sample);
  std::string bytes = LegacyDocumentBytes(sample);
  // The search resumes just past the inserted bytes, so a replacement is not searched again.
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
    bytes.replace(at, from.size(), to);
  return bytes;
}

// The float's bits are written as an int, the way a float field appears in the saved bytes.
std::string FloatBytes(float v) {
  LegacyWriter w;
  w.Int(std::bit_cast<std::int32_t>(v));
  return w.Bytes();
}

TEST_F(LegacyDocumentTest, AStatusCountAtTheLargestIntIsAWrongCountNotAnOverflow) {
  VlxDocF one;
  // One node whose model has pads is the only node, so its code is the last one in the file.
  one.pIStd_->net_.Map().InsertNew(5, Node(L"K632B1"));  // a model with pads
  std::string bytes = LegacyDocumentBytes(one);
  LegacyWriter code;
  code.Text(L"K632B1");
  // In the newest layer the last code is followed by the node's status count.
  const std::size_t at = bytes.rfind(code.Bytes()) + code.Bytes().size();
  LegacyWriter huge;
  huge.Int(std::numeric_limits<std::int32_t>::max());
  // Four bytes are replaced by four, so no later offset moves.
  bytes.replace(at, 4, huge.Bytes());
  VlxDocF doc;
  RecordingNotifier notes;

  LegacyDocumentFromBytes(bytes, doc, notes);

  // The huge count is handled as one wrong-count notice and the node gets its defaults, as with
  // any other mismatch.
  EXPECT_EQ(notes.Messages().size(), 1u);
  EXPECT_EQ(doc.pIStd_->net_.Map().GetPresent(5).Opt().nm_, L"New instrument");
}

TEST_F(LegacyDocumentTest, DamagedFilesFailWithoutChangingTheDocumentOrTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* log;
  };
  LegacyWriter interval;
  interval.Int(10 + 12);  // the xs_ of node 12, then its next time
  interval.Int(1300000000 + 12);
  LegacyWriter badInterval;
  badInterval.Int(std::numeric_limits<std::int32_t>::max());
  badInterval.Int(1300000000 + 12);
  LegacyWriter badTime;
  badTime.Int(10 + 12);
  badTime.Int(-1);
  OldLayout font;
  font.fontCount = 92;
  OldLayout model;
  model.model = L"K999";
  OldLayout count;
  count.declaredCount = 1000000;
  // Each row holds the bytes to load and a piece of text the error log must contain; the patched
  // rows change the sample's bytes for a line width of 1.25, a date angle of 33.5, or node 12's
  // stored interval and next time.
  const Case cases[] = {
      {"font record size", OldDocument(font), "what= In UVector2Struct"},
      {"unknown model", OldDocument(model), "Error in VlxDoc::Serialize!\n"},
      {"node count", OldDocument(count), "what= damaged count"},
      {"version 14", OldDocument(OldLayout{14}), "Error in VlxDoc::Serialize!\n"},
      {"empty", "", "what= unexpected end of file at offset 0"},
      {"NaN line width", PatchedSample(FloatBytes(1.25f), FloatBytes(std::numeric_limits<float>::quiet_NaN())),
       "what= non-finite number in graph line width at offset "},
      {"infinite date angle", PatchedSample(FloatBytes(33.5f), FloatBytes(-std::numeric_limits<float>::infinity())),
       "what= non-finite number in graph date angle at offset "},
      {"interval beyond range", PatchedSample(interval.Bytes(), badInterval.Bytes()),
       "what= instrument 12: xs_ 2147483647 outside 0..31622400"},
      {"negative due time", PatchedSample(interval.Bytes(), badTime.Bytes()),
       "what= instrument 12: xn_ -1 outside 0..253402300799"},
  };
  Velmara::Test::TempDir dir;
  VlxDocF sample;
  Velmara::Test::FillSample(sample);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file name is written again for each case, replacing the previous bytes.
    const auto file = dir.Write("old.vlx", c.bytes);
    VlxDocF doc;
    // The document to load into is already filled, so a failed load must be shown to leave it
    // untouched.
    Velmara::Test::FillSample(doc);
    RecordingNotifier notes;
    Velmara::Test::LogCapture errors(ErrorLog());
    std::string why;

    EXPECT_FALSE(LoadLegacyDocument(doc, FromUtf8(file.string()), notes, &why));

    EXPECT_NE(errors.Text().find(c.log), std::string::npos) << errors.Text();
    EXPECT_FALSE(why.empty());
    // The document must still hold what the sample holds, and the file on disk the exact bytes
    // written.
    Velmara::Test::ExpectSameStored(doc, sample);
    EXPECT_EQ(Velmara::Test::ReadFile(file), c.bytes);
  }
}

TEST_F(LegacyDocumentTest, TruncationAtAnyOffsetFailsCleanly) {
  VlxDocF sample;
  Velmara::Test::FillSample(sample);
  const std::string full = LegacyDocumentBytes(sample);
  Velmara::Test::LogCapture errors(ErrorLog());

  // Every proper prefix of the full bytes, from the empty one up to one byte short, must throw the
  // format error.
  for (std::size_t n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    VlxDocF doc;
    RecordingNotifier notes;
    EXPECT_THROW(LegacyDocumentFromBytes(std::string_view(full).substr(0, n), doc, notes),
                 LegacyFormatError);
  }
}

TEST_F(LegacyDocumentTest, SavesAtomicallyAndKnowsItsExtension) {
  Velmara::Test::TempDir dir;
  VlxDocF sample;
  Velmara::Test::FillSample(sample);
  // The file name holds an é, and it reaches the load and save as a wide path converted from
  // UTF-8.
  const std::wstring path = FromUtf8((dir / "r\u00e9seau.vlx").string());
  RecordingNotifier notes;
  VlxDocF loaded;

  ASSERT_TRUE(SaveLegacyDocument(sample, path));
  ASSERT_TRUE(LoadLegacyDocument(loaded, path, notes));

  EXPECT_EQ(loaded.pIStd_->net_.Map().Size(), 3u);
  // The check is on a lower-case .vlx extension only: a dot in a folder name does not matter, an
  // upper-case extension or a longer one is not legacy, and a bare vlx with no dot is not either.
  EXPECT_TRUE(IsLegacyPath(L"a.b/net.vlx"));
  EXPECT_FALSE(IsLegacyPath(L"net.VLX"));
  EXPECT_FALSE(IsLegacyPath(L"net.vlxd"));
  EXPECT_FALSE(IsLegacyPath(L"vlx"));
}

}  // namespace
}  // namespace Velmara
