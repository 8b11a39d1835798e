/*
 * Writes and reads the legacy binary document. Writing emits version 25 as stacked layers: the
 * version-22 layer, then the graph and language added by 23 and 24, then the version-25 layer.
 * Reading caps the version at 25 and runs LayerReader::Layer, which for 25 first recurses through
 * 24, 23 and 22 into a scratch document to consume their bytes, then reads the version-25 layer
 * into the target. Loading decodes into a fresh document and hands it over only when reading
 * succeeds. The password is unwrapped by the scheme of the file's version, and network ranges are
 * checked last.
 */
#include "document/LegacyDocument.hpp"
#include "document/GuardedStore.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "base/AtomicFile.hpp"
#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "catalogue/CatalogueErrors.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/LegacyArchive.hpp"
#include "document/PassWrap.hpp"
#include "network/TaskRange.hpp"

namespace Velmara {

namespace {

// Saving refuses anything larger and loading reads no more than this, so every file this code
// writes can be read back.
constexpr std::size_t kMaxLegacyBytes = 64u << 20;
// The smallest node entry: an int address and an empty text.
constexpr std::size_t kMinNodeHead = 5;

// Versions 15 to 21 keep the password plain (scheme 1) and 22 to 25 scrambled (scheme 2). Any
// other version throws, including one below 15 once LegacyDocumentFromBytes reaches the password.
unsigned SchemeOf(int version) {
  if (version >= 15 && version <= 21) return 1;
  if (version >= 22 && version <= 25) return 2;
  throw BadPassVersion();
}

void WriteGraph(LegacyWriter& w, const GraphOptions& g) {
  w.Float(g.gphLTh_.v_, "graph line width");
  w.Float(g.gphDAg_.v_, "graph date angle");
  w.Bool(g.gphDRA_.v_);
  w.Bool(g.gphRSp_.v_);
  w.Text(g.dteFmt_.v_.s_);
  w.Text(g.gphNFm_.v_);
}

void ReadGraph(LegacyReader& r, GraphOptions& g) {
  g.gphLTh_.v_ = r.Float("graph line width");
  g.gphDAg_.v_ = r.Float("graph date angle");
  g.gphDRA_.v_ = r.Bool();
  g.gphRSp_.v_ = r.Bool();
  g.dteFmt_.v_.s_ = r.Text();
  g.gphNFm_.v_ = r.Text();
}

// With leavePads set, pad parameters are left out of both the count and the list; NodeData counts
// them back in for layer 25.
void WriteStatusList(LegacyWriter& w, const Node& node, bool leavePads) {
  std::vector<std::size_t> positions;
  for (std::size_t pos : node.ReadingPositions())
    if (!(leavePads && node.Params()[pos]->IsPad())) positions.push_back(pos);
  w.Int(static_cast<std::int32_t>(positions.size()));
  for (std::size_t pos : positions) {
    w.Text(node.VIPOSt()[pos].stTextOpt_);
    w.Bool(node.VIPOSt()[pos].stDefOpt_);
  }
}

// The field order is the one ReadNodeRecord reads, so the two must change together.
void WriteNodeRecord(LegacyWriter& w, const Node& node) {
  const NodeOpt& o = node.Opt();
  const NodeSt& s = node.St();
  w.Text(o.nm_);
  w.Bool(o.act_);
  w.Bool(o.xr_);
  w.Long(o.xs_, "xs_");
  w.Long(s.xn_.load(), "xn_");
  w.Bool(o.gr_);
  w.Long(o.gs_, "gs_");
  w.Long(s.gn_.load(), "gn_");
  w.Bool(o.vr_);
  w.Long(o.vs_, "vs_");
  w.Long(s.vn_.load(), "vn_");
  w.Bool(o.pr_);
  w.Long(o.ps_, "ps_");
  w.Long(s.pn_.load(), "pn_");
  w.Long(o.lostLinkDelay_, "lostLinkDelay_");
  w.Bool(o.actOnLinkAlarm_);
}

void ReadNodeRecord(LegacyReader& r, Node& node) {
  // Options go into a copy that SetOpt applies at the end, while the state counters are stored
  // straight into the node.
  NodeOpt o = node.Opt();
  NodeSt& s = node.St();
  o.nm_ = r.Text();
  o.act_ = r.Bool();
  o.xr_ = r.Bool();
  o.xs_ = r.Int();
  s.xn_ = r.Int();
  o.gr_ = r.Bool();
  o.gs_ = r.Int();
  s.gn_ = r.Int();
  o.vr_ = r.Bool();
  o.vs_ = r.Int();
  s.vn_ = r.Int();
  o.pr_ = r.Bool();
  o.ps_ = r.Int();
  s.pn_ = r.Int();
  o.lostLinkDelay_ = r.Int();
  o.actOnLinkAlarm_ = r.Bool();
  node.SetOpt(o);
}

// A new node takes its default labels from the dictionary's current language. The nodes a
// file makes are the document's, so they take the document's language (when it is one of
// the dictionary's), whether or not the caller applies that language to the program. The
// language is switched only while the node is made, on the reading thread, which is the
// one that owns the language.
Node NodeInLanguage(const std::wstring& code, std::size_t language) {
  // Restores the previous language when the scope ends, also when the Node constructor throws.
  struct Scope {
    int before_ = CurrentLanguage();
    ~Scope() { SetCurrentLanguage(before_); }
  } scope;
  if (language < Languages().size()) SetCurrentLanguage(static_cast<int>(language));
  return Node(code);
}

class LayerReader {
 public:
  LayerReader(LegacyReader& r, VlxDocF& doc, LegacyNotifier& notify)
      : r_(r), keep_(doc), notify_(notify) {}

  // With keep false the layer's values go to a scratch document, so older layers inside a newer
  // file are consumed without touching the result. For 25, the layers 22, 23 and 24 are read in
  // file order into scratch, and each also reads its own network options and nodes. A version
  // below 15 only raises the message and reads nothing more.
  void Layer(int v, bool keep) {
    VlxDocF& d = keep ? keep_ : Scratch();
    if (v < 15) {
      notify_.Message(kInvalidVlxFormat);
      return;
    }
    switch (v) {
      case 20: Fonts60(d); break;
      case 21:
      case 22:
        d.pIStd_->pass_ = r_.Text();
        Fonts60(d);
        break;
      case 23:
        Layer(22, keep);
        ReadGraph(r_, d.pIGph_->gO_);
        break;
      case 24:
        Layer(23, keep);
        d.pIStd_->lng_ = Language(r_.Int());
        break;
      case 25:
        Layer(24, false);
        d.pIStd_->pass_ = r_.Text();
        d.pIMFC_->oRGB_.v_ = static_cast<std::uint32_t>(r_.Int());
        d.pIMFC_->oLF_.v_ = r_.Font92();
        d.pIMFC_->sRGB_.v_ = static_cast<std::uint32_t>(r_.Int());
        d.pIMFC_->sLF_.v_ = r_.Font92();
        d.pIGph_->gO_.gRGB_.v_ = static_cast<std::uint32_t>(r_.Int());
        d.pIGph_->gO_.gLF_.v_ = r_.Font92();
        ReadGraph(r_, d.pIGph_->gO_);
        d.pIStd_->lng_ = Language(r_.Int());
        break;
      default: break;  // 15 to 19: nothing of the document part
    }
    // Runs after every layer with the target's language; scratch layers leave that value as it
    // was.
    notify_.ApplyLanguage(keep_.pIStd_->lng_);
    NetOptionsRecord(v, d);
    Network(v, d, keep);
  }

 private:
  VlxDocF& Scratch() {
    if (!scratch_) scratch_ = std::make_unique<VlxDocF>();
    return *scratch_;
  }

  // A negative stored language becomes 0.
  static std::size_t Language(std::int32_t v) { return v < 0 ? 0 : static_cast<std::size_t>(v); }

  void Fonts60(VlxDocF& d) {
    d.pIMFC_->oRGB_.v_ = static_cast<std::uint32_t>(r_.Int());
    d.pIMFC_->oLF_.v_ = r_.Font60();
    d.pIMFC_->sRGB_.v_ = static_cast<std::uint32_t>(r_.Int());
    d.pIMFC_->sLF_.v_ = r_.Font60();
    d.pIGph_->gO_.gRGB_.v_ = static_cast<std::uint32_t>(r_.Int());
    d.pIGph_->gO_.gLF_.v_ = r_.Font60();
  }

  void NetOptionsRecord(int v, VlxDocF& d) {
    // Layers 23 and 24 add no network options. Layer 25 stores the three broadcasts as address,
    // enable and interval triples. Older layers add the addresses from 17 and the second and third
    // broadcasts from 16, on top of the fields every version reads.
    if (v == 23 || v == 24) return;
    NetOptions o = d.pIStd_->net_.Options();
    if (v == 25) {
      for (std::size_t i = 0; i < 3; ++i) {
        o.periodicBroadcastAddr_[i] = r_.Int();
        o.periodicBroadcastEn_[i] = r_.Bool();
        o.periodicBroadcastInt_[i] = r_.Int();
      }
      o.rxEn_ = r_.Bool();
      o.onNetAlarm_ = r_.Bool();
      o.intNetAlarm_ = r_.Int();
    } else {
      if (v >= 17)
        for (std::size_t i = 0; i < 3; ++i) o.periodicBroadcastAddr_[i] = r_.Int();
      if (v >= 16)
        for (std::size_t i = 1; i < 3; ++i) {
          o.periodicBroadcastEn_[i] = r_.Bool();
          o.periodicBroadcastInt_[i] = r_.Int();
        }
      o.rxEn_ = r_.Bool();
      o.periodicBroadcastEn_[0] = r_.Bool();
      o.periodicBroadcastInt_[0] = r_.Int();
      o.onNetAlarm_ = r_.Bool();
      o.intNetAlarm_ = r_.Int();
    }
    d.pIStd_->net_.SetOptions(o);
  }

  void Network(int v, VlxDocF& d, bool keep) {
    MAP& map = d.pIStd_->net_.Map();
    // Versions up to 21 carry no node map here: they raise the message and no nodes are read.
    if (v <= 21) {
      notify_.Message(kInvalidVlxFormat);
      return;
    }
    if (v == 22) {
      const std::size_t count = r_.Count(kMinNodeHead);
      for (std::size_t i = 0; i < count; ++i) {
        const int address = r_.Int();
        // Nodes take the target document's language even when read into scratch. At layer 22 that
        // language is not yet read from the file.
        Node node = NodeInLanguage(r_.Text(), keep_.pIStd_->lng_);
        NodeData(22, node);
        // Outside the kept layer the node's bytes are still read through NodeData, then the node
        // is dropped.
        if (keep) map.InsertNew(address, node);
      }
      return;
    }
    if (v == 25) {
      const std::size_t count = r_.Count(kMinNodeHead);
      // Addresses and codes come first for all nodes, then the data of each node in the map's
      // order, the same order LegacyDocumentBytes writes them.
      for (std::size_t i = 0; i < count; ++i) {
        const int address = r_.Int();
        const Node node = NodeInLanguage(r_.Text(), keep_.pIStd_->lng_);
        if (keep) map.InsertNew(address, node);
      }
      for (auto& entry : map) NodeData(25, entry.second);
    }
    // 23 and 24 hold no node data.
  }

  // Reads the stored count, then one text and flag per reading position. Layer 25 stores no pads,
  // so each pad adds to n instead: a node with four reading positions, one a pad, stores 3 and
  // ends at 4. On a mismatch the message is raised and the node keeps its lists, with its record
  // left unread.
  void NodeData(int w, Node& node) {
    // Wide enough that counting the pads on top of any stored count cannot overflow.
    std::int64_t n = r_.Int();
    std::vector<InstrParOptSt> list = node.VIPOSt();
    for (std::size_t pos : node.ReadingPositions()) {
      if (w == 25 && node.Params()[pos]->IsPad()) {
        ++n;
        continue;
      }
      list[pos].stTextOpt_ = r_.Text();
      list[pos].stDefOpt_ = r_.Bool();
    }
    if (n != static_cast<std::int64_t>(node.ReadingCount())) {
      notify_.Message(kInvalidVlxFormat);
      return;
    }
    node.VIPOSt() = std::move(list);
    ReadNodeRecord(r_, node);
  }

  LegacyReader& r_;
  VlxDocF& keep_;
  LegacyNotifier& notify_;
  std::unique_ptr<VlxDocF> scratch_;
};

constexpr const char* kFailureContext = "Error in VlxDoc::Serialize!";

}  // namespace

std::string LegacyDocumentBytes(const VlxDocF& doc) {
  const VlxDocIStd& s = *doc.pIStd_;
  const VlxDocIMFC& m = *doc.pIMFC_;
  const GraphOptions& g = doc.pIGph_->gO_;
  const NetOptions o = s.net_.Options();
  const MAP& map = s.net_.Map();
  // Wrapped with version 25's scheme and written into both the 22 and the 25 layer.
  const std::wstring pass = PassToStored(s.pass_, SchemeOf(kLegacyWriteVersion));
  const auto lng = static_cast<std::int32_t>(s.lng_);

  LegacyWriter w;
  w.Int(kLegacyWriteVersion);
  // The version-22 layer.
  w.Text(pass);
  w.Int(static_cast<std::int32_t>(m.oRGB_.v_));
  // The 60-byte form keeps only the low byte of each face-name unit; the full 92-byte fonts follow
  // in the version-25 layer.
  w.Font60(m.oLF_.v_);
  w.Int(static_cast<std::int32_t>(m.sRGB_.v_));
  w.Font60(m.sLF_.v_);
  w.Int(static_cast<std::int32_t>(g.gRGB_.v_));
  w.Font60(g.gLF_.v_);
  for (std::size_t i = 0; i < 3; ++i) w.Int(o.periodicBroadcastAddr_[i]);
  for (std::size_t i = 1; i < 3; ++i) {
    w.Bool(o.periodicBroadcastEn_[i]);
    w.Int(o.periodicBroadcastInt_[i]);
  }
  w.Bool(o.rxEn_);
  w.Bool(o.periodicBroadcastEn_[0]);
  w.Int(o.periodicBroadcastInt_[0]);
  w.Bool(o.onNetAlarm_);
  // Goes through Long, so a value outside 32 bits throws rather than being cut.
  w.Long(o.intNetAlarm_, "intNetAlarm_");
  w.Int(static_cast<std::int32_t>(map.Size()));
  for (const auto& [address, node] : map) {
    w.Int(address);
    w.Text(node.Code());
    // The 22 layer keeps pads in each status list, matching NodeData(22), which reads every
    // reading position.
    WriteStatusList(w, node, false);
    WriteNodeRecord(w, node);
  }
  // The version-23 and version-24 layers.
  WriteGraph(w, g);
  w.Int(lng);
  // The version-25 layer.
  w.Text(pass);
  w.Int(static_cast<std::int32_t>(m.oRGB_.v_));
  w.Font92(m.oLF_.v_);
  w.Int(static_cast<std::int32_t>(m.sRGB_.v_));
  w.Font92(m.sLF_.v_);
  w.Int(static_cast<std::int32_t>(g.gRGB_.v_));
  w.Font92(g.gLF_.v_);
  WriteGraph(w, g);
  w.Int(lng);
  for (std::size_t i = 0; i < 3; ++i) {
    w.Int(o.periodicBroadcastAddr_[i]);
    w.Bool(o.periodicBroadcastEn_[i]);
    w.Int(o.periodicBroadcastInt_[i]);
  }
  w.Bool(o.rxEn_);
  w.Bool(o.onNetAlarm_);
  w.Long(o.intNetAlarm_, "intNetAlarm_");
  w.Int(static_cast<std::int32_t>(map.Size()));
  for (const auto& [address, node] : map) {
    w.Int(address);
    w.Text(node.Code());
  }
  for (const auto& [address, node] : map) {
    WriteStatusList(w, node, true);
    WriteNodeRecord(w, node);
  }
  return w.Bytes();
}

void LegacyDocumentFromBytes(std::string_view bytes, VlxDocF& doc, LegacyNotifier& notify) {
  LegacyReader r(bytes);
  // A version above 25 is read as 25.
  const int version = std::min<std::int32_t>(r.Int(), kLegacyWriteVersion);
  LayerReader(r, doc, notify).Layer(version, true);
  // Layer reading left the stored form in pass_; it is unwrapped here with the scheme of the
  // file's version.
  doc.pIStd_->pass_ = PassFromStored(doc.pIStd_->pass_, SchemeOf(version));
  CheckStoredRanges(doc.pIStd_->net_);
}

bool SaveLegacyDocument(const VlxDocF& doc, const std::wstring& path, std::string* why) {
  return GuardedStore(kFailureContext, why, [&] {
    // What this form could not read back is never written.
    CheckStoredRanges(doc.pIStd_->net_);
    const std::string bytes = LegacyDocumentBytes(doc);
    // A larger result would be refused by loading, so it is refused here instead of written.
    if (bytes.size() > kMaxLegacyBytes)
      throw std::length_error("the legacy form would take " + std::to_string(bytes.size()) +
                              " bytes, more than the " + std::to_string(kMaxLegacyBytes >> 20) +
                              " MiB it can be read with");
    return WriteFileAtomically(std::filesystem::path(ToUtf8(path)), bytes, why);
  });
}

bool LoadLegacyDocument(VlxDocF& doc, const std::wstring& path, LegacyNotifier& notify,
                        std::string* why) {
  std::string bytes;
  if (!ReadWholeFile(std::filesystem::path(ToUtf8(path)), bytes, kMaxLegacyBytes, why))
    return false;
  return GuardedStore(kFailureContext, why, [&] {
    // Decoding into a fresh document means a throw partway leaves doc as it was.
    VlxDocF fresh;
    LegacyDocumentFromBytes(bytes, fresh, notify);
    doc.TakeStored(fresh);
    return true;
  });
}

bool IsLegacyPath(const std::wstring& path) {
  // Only the text after the last dot counts, and case matters: "a.VLX" and "a.vlx.bak" are not
  // legacy paths.
  const std::size_t dot = path.rfind(L'.');
  return dot != std::wstring::npos && path.substr(dot + 1) == L"vlx";
}

}  // namespace Velmara
