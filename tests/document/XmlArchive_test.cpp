/*
 * Tests PortableSerialize, which writes a VlxDocF to an XML archive file when its last argument is
 * true and reads one into it when false, returning whether it succeeded. Round trips and the
 * written layout are checked against the sample from FillSample, and the exact bytes of archive
 * format 3, with CR LF line ends, against a hand-written fixture; files in the earlier format 18
 * must still read. Faults are made by cutting, flipping or replacing text in the version3.vlxd
 * fixture: each failed load checked must log its reason and leave the target document as it was,
 * which ExpectSameStored compares against the sample. Other tests pin which spellings of the same
 * content read alike and how texts keep blanks, line breaks and references.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "LogCapture.hpp"
#include "SampleDoc.hpp"
#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "base/Utf8.hpp"
#include "document/PortableSerialize.hpp"

namespace Velmara {
namespace {

// Wide text of a path, decoded from its narrow string as UTF-8, as PortableSerialize takes it.
std::wstring Wide(const std::filesystem::path& p) { return FromUtf8(p.string()); }

// Fixture files sit in the document folder under NV_FIXTURES.
std::string Fixture(const char* name) {
  return Velmara::Test::ReadFile(std::filesystem::path(NV_FIXTURES) / "document" / name);
}

// Removes the CR of each CR LF pair; the search resumes at the LF, so "\r\r\n" becomes "\r\n" and
// a CR of its own stays.
std::string WithLfLineEnds(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// Counts overlapping matches, since each search starts one past the last match: "aa" occurs twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// SetUp loads the test catalogue so the fixtures' model codes resolve, then fills sample_ with the
// shared sample document.
class XmlArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Velmara::Test::UseTestCatalogue();
    Velmara::Test::FillSample(sample_);
  }

  // Loads the text into a document holding the sample; the result and the error log.
  bool LoadText(const std::string& text, VlxDocF& doc, std::string& log) {
    // Each call rewrites the same doc.vlxd in the test's folder.
    const auto file = dir_.Write("doc.vlxd", text);
    // The capture spans only the load, so log holds just its error entries.
    Velmara::Test::LogCapture errors(ErrorLog());
    const bool ok = PortableSerialize(doc, Wide(file), false);
    log = errors.Text();
    return ok;
  }

  Velmara::Test::TempDir dir_;
  VlxDocF sample_;
};

TEST_F(XmlArchiveTest, RoundTripKeepsEverythingStored) {
  // A name with letters beyond ASCII checks that wide paths reach the file system intact.
  const auto file = dir_ / "Netz \u00e9t\u00e9.vlxd";

  ASSERT_TRUE(PortableSerialize(sample_, Wide(file), true));
  VlxDocF loaded;
  ASSERT_TRUE(PortableSerialize(loaded, Wide(file), false));

  // ExpectSameStored compares everything the archive keeps; the lines below also pin texts beyond
  // ASCII and the form links by index.
  Velmara::Test::ExpectSameStored(sample_, loaded);
  EXPECT_EQ(loaded.pIStd_->pass_, L"P\u00e4ssw\u00f6rd\u20ac1");
  EXPECT_EQ(loaded.pIStd_->net_.Map().GetPresent(12).Opt().nm_, L"Cella 12 \u2013 frigo \u2744");
  EXPECT_EQ(loaded.pIStd_->net_.Map().GetPresent(12).VIPOFrm()[2].subIdx_, 1u);
  EXPECT_EQ(loaded.pIStd_->net_.Map().GetPresent(12).VIPOFrmSub()[3].grpIdx_, 2u);
}

TEST_F(XmlArchiveTest, WrittenFileHasTheDocumentLayout) {
  const auto file = dir_ / "net.vlxd";

  ASSERT_TRUE(PortableSerialize(sample_, Wide(file), true));

  const std::string text = Velmara::Test::ReadFile(file);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>", 0), 0u);
  EXPECT_NE(text.find("<boost_serialization signature=\"serialization::archive\" version=\""),
            std::string::npos);
  EXPECT_EQ(Count(text, "<tm_dhms_"), 2u);
  // Exactly one class in the file carries version 2, the password wrapper checked next.
  EXPECT_EQ(Count(text, "version=\"2\""), 1u);
  EXPECT_NE(text.find("<PassWrap_pass_ class_id=\"19\" tracking_level=\"0\" version=\"2\">"),
            std::string::npos);
  // The password must not appear in plain text.
  EXPECT_EQ(text.find("P\u00e4ssw"), std::string::npos) << "password stored in plain";
  EXPECT_NE(text.find("K\u00fchlraum 3"), std::string::npos) << "names are UTF-8";
  // Markup characters in stored text are written as entity references.
  EXPECT_NE(text.find("&lt;12&gt;"), std::string::npos);
  for (const char* array : {"<periodicBroadcastEn_>", "<periodicBroadcastInt_>", "<periodicBroadcastAddr_>"}) {
    // The first count after each array element must be 3, its three entries.
    const std::size_t at = text.find(array);
    EXPECT_EQ(text.find("<count>", at), text.find("<count>3</count>", at)) << array;
  }
  // Map entries are written in ascending address order.
  const std::size_t a3 = text.find("<first>3</first>");
  const std::size_t a7 = text.find("<first>7</first>");
  const std::size_t a12 = text.find("<first>12</first>");
  EXPECT_TRUE(a3 < a7 && a7 < a12);
}

TEST_F(XmlArchiveTest, EmptyNetworkStoresACountOfZero) {
  VlxDocF empty;
  const auto file = dir_ / "empty.vlxd";

  ASSERT_TRUE(PortableSerialize(empty, Wide(file), true));

  const std::string text = Velmara::Test::ReadFile(file);
  const std::size_t map = text.find("<mapImpl_");
  ASSERT_NE(map, std::string::npos);
  // The first count after the map element must be 0.
  EXPECT_EQ(text.find("<count>", map), text.find("<count>0</count>", map));
  EXPECT_EQ(Count(text, "<first>"), 0u);
  VlxDocF loaded;
  EXPECT_TRUE(PortableSerialize(loaded, Wide(file), false));
  EXPECT_EQ(loaded.pIStd_->net_.Map().Size(), 0u);
}

// Saving clears a copy link that points at another model or at a missing address, in the file and
// in the live document alike, and keeps a valid link with status and form lists equal to its
// source's.
TEST_F(XmlArchiveTest, SavingReconcilesCopyLinksInTheFileAndTheLiveNetwork) {
  MAP& map = sample_.pIStd_->net_.Map();
  Node other(L"K632B1");
  NodeOpt o = other.Opt();
  o.cpyAdvFrm_ = 12;  // another model
  other.SetOpt(o);
  map.InsertNew(20, other);
  o.cpyAdvFrm_ = 99;  // missing
  Node missing(L"K632B1");
  missing.SetOpt(o);
  map.InsertNew(21, missing);
  const auto file = dir_ / "net.vlxd";

  ASSERT_TRUE(PortableSerialize(sample_, Wide(file), true));
  VlxDocF loaded;
  ASSERT_TRUE(PortableSerialize(loaded, Wide(file), false));

  // The saved sample and the reloaded copy must agree.
  for (const VlxDocF* doc : {&sample_, &loaded}) {
    const MAP& m = doc->pIStd_->net_.Map();
    EXPECT_EQ(m.GetPresent(7).Opt().cpyAdvFrm_, 12);
    EXPECT_EQ(m.GetPresent(7).VIPOSt(), m.GetPresent(12).VIPOSt());
    EXPECT_EQ(m.GetPresent(7).VIPOFrm(), m.GetPresent(12).VIPOFrm());
    EXPECT_EQ(m.GetPresent(20).Opt().cpyAdvFrm_, 0);
    EXPECT_EQ(m.GetPresent(21).Opt().cpyAdvFrm_, 0);
  }
}

// Reads a fixture written in format 3, checking passwords, language, view and graph options,
// fonts, network options and both instruments.
TEST_F(XmlArchiveTest, ReadsAVersionThreeDocumentWrittenByHand) {
  VlxDocF doc;
  std::string log;

  ASSERT_TRUE(LoadText(Fixture("version3.vlxd"), doc, log)) << log << "|";

  const VlxDocIStd& s = *doc.pIStd_;
  EXPECT_EQ(s.pass_, L"Anna");
  EXPECT_EQ(s.passSup_, L"S\u00fcper");
  EXPECT_EQ(s.lng_, 1u);
  EXPECT_EQ(s.prgRows_.v_, 30);
  EXPECT_FALSE(s.tm_dhms_.v_);
  const GraphOptions& g = doc.pIGph_->gO_;
  EXPECT_EQ(g.gLF_.v_.FaceName(), L"Courier New");
  EXPECT_EQ(g.gLF_.v_.lfWeight, 700);
  EXPECT_EQ(g.gRGB_.v_, 255u);
  EXPECT_FLOAT_EQ(g.gphLTh_.v_, 1.5f);
  EXPECT_FLOAT_EQ(g.gphDAg_.v_, 45.0f);
  EXPECT_TRUE(g.gphIsP_.v_ && g.gphRSp_.v_ && !g.gphDRA_.v_);
  EXPECT_EQ(g.dteFmt_.v_.s_, L"%d/%m %H:%M");
  EXPECT_EQ(g.gphNFm_.v_, L"%6.2f");
  EXPECT_EQ(doc.pIMFC_->oLF_.v_, DefaultFontA());
  EXPECT_EQ(doc.pIMFC_->pLF_.v_, DefaultFontP());
  EXPECT_EQ(doc.pIMFC_->sLF_.v_.FaceName(), L"Courier New");
  EXPECT_EQ(doc.pIMFC_->oRGB_.v_, 16711680u);
  const NetOptions o = s.net_.Options();
  EXPECT_TRUE(o.rxEn_);
  EXPECT_EQ(o.periodicBroadcastEn_, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(o.periodicBroadcastInt_, (std::array<int, 3>{60, 120, 180}));
  EXPECT_EQ(o.periodicBroadcastAddr_, (std::array<int, 3>{4, 9, 1}));
  EXPECT_FALSE(o.onNetAlarm_);
  EXPECT_EQ(o.intNetAlarm_, 900);
  const MAP& map = s.net_.Map();
  ASSERT_EQ(map.Size(), 2u);
  const Node& n4 = map.GetPresent(4);
  EXPECT_EQ(n4.Opt().nm_, L"Cella frigo 4");
  EXPECT_EQ(n4.VIPOSt()[0].stTextOpt_, L"Temperatura \u00b0C");
  EXPECT_EQ(n4.VIPOSt()[1].stTextOpt_, L"T & H");
  EXPECT_TRUE(n4.VIPOFrm()[1].frmFreeOpt_);
  EXPECT_EQ(n4.VIPOFrmGrp()[1].frmTextOptGrp_, L"Gruppo 2");
  EXPECT_EQ(n4.VIPOFrmSub()[1].grpIdx_, 1u);
  EXPECT_EQ(n4.Opt().lostLinkDelay_, 1800);
  EXPECT_EQ(n4.Opt().ps_, 172800);
  EXPECT_EQ(n4.St().xn_.load(), 1300000000);
  EXPECT_EQ(n4.St().vn_.load(), 1300000005);
  EXPECT_EQ(n4.St().link_, LS_to_check);
  const Node& n9 = map.GetPresent(9);
  EXPECT_EQ(n9.Opt().nm_, L"K\u00fchlraum 9");
  EXPECT_EQ(n9.Opt().cpyAdvFrm_, 4);
  EXPECT_EQ(n9.St().xn_.load(), 1300000009);
}

// The document of "one-instrument.vlxd", a file typed by hand in archive format 3.
void FillOneInstrument(VlxDocF& doc) {
  GraphOptions& g = doc.pIGph_->gO_;
  g.gRGB_.v_ = 255;
  // A line feed inside text, written as CR LF in the file.
  g.dteFmt_.v_.s_ = L"%H:%M\n%d.%m";
  doc.pIStd_->pass_ = L"aK3x";
  doc.pIStd_->lng_ = 0;
  NetOptions o = doc.pIStd_->net_.Options();
  o.rxEn_ = true;
  o.periodicBroadcastEn_[0] = true;
  // Network options are replaced as a whole through SetOptions.
  doc.pIStd_->net_.SetOptions(o);
  Node node(L"K632B1");
  NodeOpt opt = node.Opt();
  opt.nm_ = L"Cella 5 \u2013 frigo & co";
  opt.xs_ = 15;
  node.SetOpt(opt);
  node.St().xn_ = 1700000000;
  doc.pIStd_->net_.Map().InsertNew(5, node);
}

TEST_F(XmlArchiveTest, WritesTheFormatThreeFileByteForByte) {
  const std::string fixture = Fixture("one-instrument.vlxd");
  VlxDocF doc;
  FillOneInstrument(doc);
  const auto file = dir_ / "one.vlxd";

  ASSERT_TRUE(PortableSerialize(doc, Wide(file), true));

  const std::string written = Velmara::Test::ReadFile(file);
  // Every byte must match the fixture, with no item_version elements.
  EXPECT_EQ(written, fixture);
  EXPECT_EQ(written.find("item_version"), std::string::npos);
  // Each line feed must follow a CR.
  for (std::size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1))
    ASSERT_EQ(written[at - 1], '\r') << "bare LF at offset " << at;
}

TEST_F(XmlArchiveTest, ReadsTheFormatThreeFileIntoTheSameDocument) {
  VlxDocF expected;
  FillOneInstrument(expected);
  VlxDocF doc;
  std::string log;

  ASSERT_TRUE(LoadText(Fixture("one-instrument.vlxd"), doc, log)) << log;

  Velmara::Test::ExpectSameStored(doc, expected);
  EXPECT_EQ(doc.pIGph_->gO_.dteFmt_.v_.s_, L"%H:%M\n%d.%m");
  EXPECT_EQ(doc.pIStd_->pass_, L"aK3x");
}

TEST_F(XmlArchiveTest, ReadsTheFormatEighteenFilesWrittenBefore) {
  // As this program wrote documents before: the library's own format 18, an item version
  // after each collection's count (the arrays, whose count is 3, have none), LF line ends.
  std::string text = WithLfLineEnds(Fixture("one-instrument.vlxd"));
  // Only the archive's own version attribute is renamed.
  const std::string format3 = "archive\" version=\"3\"";
  text.replace(text.find(format3), format3.size(), "archive\" version=\"18\"");
  // Inserts an item_version after each count of 1 or 2; the search resumes one past the match and
  // the inserted text holds no count, so each count gets one insertion.
  for (const std::string count : {"<count>1</count>", "<count>2</count>"})
    for (std::size_t at = text.find(count); at != std::string::npos; at = text.find(count, at + 1))
      text.insert(at + count.size(), "\n<item_version>0</item_version>");
  VlxDocF expected;
  FillOneInstrument(expected);
  VlxDocF doc;
  std::string log;

  ASSERT_TRUE(LoadText(text, doc, log)) << log;

  Velmara::Test::ExpectSameStored(doc, expected);
  EXPECT_EQ(doc.pIGph_->gO_.dteFmt_.v_.s_, L"%H:%M\n%d.%m");
}

TEST_F(XmlArchiveTest, BadDocumentsFailWithTheirLogEntriesAndChangeNothing) {
  struct Case {
    const char* name;
    std::string from, to;
    const char* log;
  };
  // The opening of a list element as the fixture spells it, with % for its class id, ending in a
  // count of 2.
  const std::string list = " class_id=\"%\" tracking_level=\"0\" version=\"0\">\r\n<count>2</count>";
  // Returns that opening and the same with the count changed, so the list no longer holds as many
  // entries as it claims.
  auto countOf = [&](const char* element, const char* id, const char* count) {
    std::string s = "<" + std::string(element) + list;
    s.replace(s.find('%'), 1, id);
    std::string t = s;
    // "<count>" has seven characters, so +7 lands on the digit 2.
    t.replace(t.find("<count>2") + 7, 1, count);
    return std::make_pair(s, t);
  };
  const auto st = countOf("vIPOSt_", "32", "3");
  const auto plt = countOf("vIPOPlt_", "34", "1");
  const auto frm = countOf("vIPOFrm_", "36", "0");
  const auto sub = countOf("vIPOFrmSub_", "38", "3");
  const auto grp = countOf("vIPOFrmGrp_", "40", "1");
  // Each case replaces one text of the good fixture and names the log text the failure must write.
  const Case cases[] = {
      {"unknown model", "<code>K632B1</code>", "<code>K999</code>",
       "Error in VlxDocIHlp::PortableSerialize!\n"},
      {"status list", st.first, st.second,
       "Error in VlxDocIHlp::PortableSerialize! what= vIPOSt_    .size()==size\n"},
      {"plot list", plt.first, plt.second, "what= vIPOPlt_   .size()==size\n"},
      {"form list", frm.first, frm.second, "what= vIPOFrm_   .size()==size\n"},
      {"sub group list", sub.first, sub.second, "what= vIPOFrmSub_.size()==size\n"},
      {"group list", grp.first, grp.second, "what= vIPOFrmGrp_.size()==size\n"},
      {"password version 3", "version=\"1\"><passScrambled>", "version=\"3\"><passScrambled>",
       "Error in VlxDocIHlp::PortableSerialize!\n"},
      {"signature", "serialization::archive", "serialization::other", "what= invalid signature"},
      {"archive version", "archive\" version=\"3\"", "archive\" version=\"99\"",
       "what= unsupported version"},
      {"end tag", "</gO.gphNFm_>", "</gO.gphNFmX>", "what= malformed XML: mismatched end tag"},
      {"element name", "<tm_dhms_ class_id=\"23\"", "<options class_id=\"23\"", "what= "},
      {"repeated address", "<first>9</first>", "<first>4</first>",
       "what= Already present address in MAP::InsertNew"},
      {"address zero", "<first>9</first>", "<first>0</first>",
       "what= Null address in MAP::InsertNew"},
      {"number", "<v>900</v>", "<v>nine</v>", "what= "},
      {"font", "5f///wAAAAAAAAAAAAAAAJAB", "5f/!/wAAAAAAAAAAAAAAAJAB", "what= "},
      {"non-finite float", "<v>1.5</v></gO.gphLTh_>", "<v>nan</v></gO.gphLTh_>", "what= "},
      {"interval beyond range", "<xs_><v>15</v>", "<xs_><v>9223372036854775807</v>",
       ": xs_ 9223372036854775807 outside 0..31622400\n"},
      {"negative due time", "<xn_><v>1300000009</v>", "<xn_><v>-1</v>", ": xn_ -1 outside 0..253402300799\n"},
      {"network alarm delay beyond range", "<v>900</v></intNetAlarm_>", "<v>40000000</v></intNetAlarm_>",
       "network: intNetAlarm_ 40000000 outside 0..31622400"},
  };
  const std::string good = Fixture("version3.vlxd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = good;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    VlxDocF doc;
    // The target holds the sample first, so the check below shows a failed load left it unchanged.
    Velmara::Test::FillSample(doc);
    std::string log;

    EXPECT_FALSE(LoadText(text, doc, log));

    EXPECT_NE(log.find(c.log), std::string::npos) << log;
    // List-size cases also log the failed assertion.
    if (std::string(c.name).find("list") != std::string::npos) {
      EXPECT_NE(log.find("Assertion failed: vIPO"), std::string::npos);
    }
    Velmara::Test::ExpectSameStored(doc, sample_);
  }
}

TEST_F(XmlArchiveTest, TruncatedOrCorruptedFilesNeverCrashAndChangeNothing) {
  const auto file = dir_ / "full.vlxd";
  ASSERT_TRUE(PortableSerialize(sample_, Wide(file), true));
  const std::string full = Velmara::Test::ReadFile(file);
  // Any cut before the end of the root's end tag loses part of the document.
  const std::size_t end = full.rfind("</boost_serialization>") + 22;
  std::vector<std::size_t> cuts;
  // Cuts every 53 bytes through the file, plus each of the last 80 offsets before the end, where
  // the closing tags lie.
  for (std::size_t n = 0; n < end; n += 53) cuts.push_back(n);
  for (std::size_t n = end - 80; n < end; ++n) cuts.push_back(n);

  VlxDocF expected;
  Velmara::Test::FillSample(expected);

  for (std::size_t n : cuts) {
    SCOPED_TRACE(n);
    VlxDocF doc;
    Velmara::Test::FillSample(doc);
    std::string log;

    EXPECT_FALSE(LoadText(full.substr(0, n), doc, log));

    Velmara::Test::ExpectSameStored(doc, expected);
  }
  // Flips every 37th byte to or from '<'; only that the load returns matters here.
  for (std::size_t n = 0; n < full.size(); n += 37) {
    std::string bad = full;
    bad[n] = bad[n] == '<' ? 'x' : '<';
    VlxDocF doc;
    std::string log;
    LoadText(bad, doc, log);  // either outcome is fine; it must simply return
  }
}

TEST_F(XmlArchiveTest, FailedSaveLeavesTheOldDocument) {
  const auto file = dir_ / "net.vlxd";
  ASSERT_TRUE(PortableSerialize(sample_, Wide(file), true));
  const std::string before = Velmara::Test::ReadFile(file);
  VlxDocF other;
  // A language value beyond 32 bits makes the write fail.
  other.pIStd_->lng_ = std::size_t(1) << 40;  // cannot be stored in 32 bits
  Velmara::Test::LogCapture errors(ErrorLog());

  EXPECT_FALSE(PortableSerialize(other, Wide(file), true));
  // A missing folder makes the write fail as well.
  EXPECT_FALSE(PortableSerialize(sample_, Wide(dir_ / "no-such-folder" / "x.vlxd"), true));

  // The old file is left as it was.
  EXPECT_EQ(Velmara::Test::ReadFile(file), before);
  EXPECT_NE(errors.Text().find("Error in VlxDocIHlp::PortableSerialize! what= "), std::string::npos);
  // Only net.vlxd is in the folder, so the failed saves left no other file behind.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.Path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(XmlArchiveTest, MissingFileFailsWithoutALogEntry) {
  VlxDocF doc;
  Velmara::Test::LogCapture errors(ErrorLog());

  // A missing file fails without any error entry.
  EXPECT_FALSE(PortableSerialize(doc, Wide(dir_ / "none.vlxd"), false));

  EXPECT_EQ(errors.Text(), "");
}

// Replaces the first occurrence of each `from` in the version-3 fixture; every one must be there.
std::string EditedFixture(std::initializer_list<std::pair<std::string, std::string>> edits) {
  std::string text = Fixture("version3.vlxd");
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    // Non-fatal, so a missing text reports itself while the other edits still apply.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// Each spelling must read as the same document as the unchanged fixture.
TEST_F(XmlArchiveTest, EquivalentSpellingsReadAsTheSameDocument) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"LF line ends", WithLfLineEnds(Fixture("version3.vlxd"))},
      {"attributes in another order, quoted either way, with blanks",
       EditedFixture({{"<PassWrap_pass_ class_id=\"19\" tracking_level=\"0\" version=\"1\">",
                       "<PassWrap_pass_ version = '1'\r\n\ttracking_level=\"0\"  class_id='19' >"}})},
      {"blanks around numbers and in end tags",
       EditedFixture({{"<v>900</v>", "<v>\r\n 900 \t</v >"},
                      {"<v>1.5</v>", "<v> 1.5\n</v>"},
                      {"<count>3</count>", "<count>\t3\r\n</count>"},
                      {"<v>1800</v>", "<v>+1800</v>"}})},
      {"character references", EditedFixture({{"Temperatura \u00b0C", "Temperatura &#xB0;C"},
                                              {"T &amp; H", "T &#38; H"}})},
      {"font data on one line or split",
       EditedFixture({{"<bo>\r\n8////wAAAAAAAAAAAAAAALwC", "<bo>8////wAAAAAAA\r\n  AAAAAAAALwC"},
                      {"AAAAAAAA=\r\n</bo>", "AAAAAAAA=</bo>"}})},
  };
  VlxDocF expected;
  std::string log;
  // The reference document comes from the unedited fixture.
  ASSERT_TRUE(LoadText(Fixture("version3.vlxd"), expected, log)) << log;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VlxDocF doc;

    EXPECT_TRUE(LoadText(c.text, doc, log)) << log;

    Velmara::Test::ExpectSameStored(doc, expected);
  }
}

TEST_F(XmlArchiveTest, TextKeepsBlanksLineBreaksAndReferences) {
  struct Case {
    const char* name;
    bool crlfFile;
    std::string stored;  // the name as the file holds it
    std::wstring read;
  };
  // The first case mixes references, four-byte UTF-8 and a malformed sequence "\xC3(", which reads
  // as U+FFFD followed by "(".
  const Case cases[] = {
      {"blanks, references and UTF-8", true,
       " Cella&#x9;4 &#8364; &lt;&quot;&apos;&gt;&amp; \xF0\x9F\x98\x80 \xC3( ",
       L" Cella\t4 \u20ac <\"'>& \U0001F600 \uFFFD( "},
      {"a line end of a CR LF file is a line feed", true, "%H:%M\r\n%d.%m", L"%H:%M\n%d.%m"},
      {"a CR of its own stays", true, "a\rb\r", L"a\rb\r"},
      {"a CR before a line end stays", true, "a\r\r\nb", L"a\r\nb"},
      {"references are characters, not line ends", true, "a&#13;&#10;b", L"a\r\nb"},
      {"an LF file keeps its texts as they are", false, "a\r\nb\nc", L"a\r\nb\nc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fixture = Fixture("version3.vlxd");
    // Cases with crlfFile false use the fixture with its line ends turned to LF.
    std::string text = c.crlfFile ? fixture : WithLfLineEnds(fixture);
    // 13 is the length of "Cella frigo 4", the name of instrument 4 that the case's text replaces.
    text.replace(text.find("Cella frigo 4"), 13, c.stored);
    VlxDocF doc;
    std::string log;

    ASSERT_TRUE(LoadText(text, doc, log)) << log;

    EXPECT_EQ(doc.pIStd_->net_.Map().GetPresent(4).Opt().nm_, c.read);
  }
}

TEST_F(XmlArchiveTest, MultiLineTextsComeBackExactly) {
  GraphOptions& g = sample_.pIGph_->gO_;
  g.dteFmt_.v_.s_ = L"%H:%M\n%d.%m";
  g.gphNFm_.v_ = L"%5.1f\r\n\r";
  NodeOpt o = sample_.pIStd_->net_.Map().GetPresent(12).Opt();
  o.nm_ = L"\nCella\r\r\n12\n";
  sample_.pIStd_->net_.Map().GetPresent(12).SetOpt(o);
  const auto file = dir_ / "lines.vlxd";

  ASSERT_TRUE(PortableSerialize(sample_, Wide(file), true));
  VlxDocF loaded;
  ASSERT_TRUE(PortableSerialize(loaded, Wide(file), false));

  // The file holds the line feed as CR LF, yet it reads back as a line feed, while the texts
  // holding CR come back exactly.
  EXPECT_NE(Velmara::Test::ReadFile(file).find("%H:%M\r\n%d.%m"), std::string::npos);
  EXPECT_EQ(loaded.pIGph_->gO_.dteFmt_.v_.s_, L"%H:%M\n%d.%m");
  EXPECT_EQ(loaded.pIGph_->gO_.gphNFm_.v_, L"%5.1f\r\n\r");
  EXPECT_EQ(loaded.pIStd_->net_.Map().GetPresent(12).Opt().nm_, L"\nCella\r\r\n12\n");
}

// Each case must log an "unreadable archive" reason naming the element and leave the sample
// unchanged.
TEST_F(XmlArchiveTest, ContentFaultsNameTheirPlaceAndChangeNothing) {
  struct Case {
    const char* name;
    std::string from, to;
    const char* log;
    const char* at;  // the text the reported offset points at
  };
  const Case cases[] = {
      {"unknown entity", "T &amp; H", "T &nbsp; H", "bad entity reference &nbsp; in <stTextOpt_>", "&nbsp;"},
      {"reference beyond Unicode", "T &amp; H", "T &#x110000; H", "bad entity reference", "&#x110000;"},
      {"flag out of range", "<frmFreeOpt_>1</frmFreeOpt_>", "<frmFreeOpt_>2</frmFreeOpt_>",
       "number out of range in <frmFreeOpt_>", "2</frmFreeOpt_>"},
      {"negative colour", "<v>16711680</v>", "<v>-1</v>", "unsigned number expected in <v>", "-1</v>"},
      {"text after a number", "<v>1800</v>", "<v>1800 s</v>", "unexpected text after the value in <v>", "s</v>"},
      {"font data too long", "AAAAAAAA=\r\n</bo>", "AAAAAAAAAAAA=\r\n</bo>", "binary data too long in <bo>",
       nullptr},
      {"font data too short", "AAAAAAAAAAAAAAAA=\r\n</bo>", "=\r\n</bo>", "binary data too short in <bo>",
       nullptr},
      {"unknown attribute", "<tm_dhms_ class_id=\"23\" tracking_level", "<tm_dhms_ class_id=\"23\" tracking",
       "unknown attribute tracking in <tm_dhms_>", "tracking="},
      {"class version not a number", "version=\"1\"><passScrambled>", "version=\"one\"><passScrambled>",
       "bad value of attribute version in <PassWrap_pass_>", "version=\"one\""},
      {"renamed element", "<rxEn_><v>1</v></rxEn_>", "<rxOn_><v>1</v></rxOn_>",
       "found <rxOn_> where <rxEn_> belongs in <tm_dhms_>", "<rxOn_>"},
      {"empty-element tag", "<passScrambled>Anna</passScrambled>", "<passScrambled/>",
       "empty-element tag in <passScrambled>", "/>"},
      {"content after the root object", "</vlxDocF_>", "</vlxDocF_>\r\n<extra>1</extra>",
       "content after the root object", "<extra>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = EditedFixture({{c.from, c.to}});
    VlxDocF doc;
    Velmara::Test::FillSample(doc);
    std::string log;

    EXPECT_FALSE(LoadText(text, doc, log));

    EXPECT_NE(log.find(std::string("Error in VlxDocIHlp::PortableSerialize! what= unreadable archive: ") + c.log),
              std::string::npos)
        << log;
    if (c.at != nullptr) {
      // The reported offset must equal where c.at first occurs in the edited text.
      EXPECT_NE(log.find(" at offset " + std::to_string(text.find(c.at)) + "\n"), std::string::npos) << log;
    }
    Velmara::Test::ExpectSameStored(doc, sample_);
  }
}

}  // namespace
}  // namespace Velmara
