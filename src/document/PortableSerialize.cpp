/*
 * Describes the document to the Boost XML archive through free serialize, save and load functions.
 * Plain records map field by field, and wrapped options pass through NoInit wrappers so each keeps
 * its archive class. Nodes and the node map go through small IO adapters, because a node can only
 * be built from its code and its option lists must be sized from the model before they are filled.
 * DocumentToXml and DocumentFromXml run range checks around the archive. PortableSerialize loads
 * into a fresh document and takes it over only on success.
 */
#include "document/PortableSerialize.hpp"
#include "document/GuardedStore.hpp"

#include <boost/serialization/array.hpp>
#include <boost/serialization/binary_object.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/Assert.hpp"
#include "base/AtomicFile.hpp"
#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "catalogue/CatalogueErrors.hpp"
#include "document/ArchiveIO.hpp"
#include "document/PassWrap.hpp"
#include "network/TaskRange.hpp"

namespace Velmara {

using boost::serialization::make_nvp;

// A node's option list; on reading, its length must be the model's.
template <class T>
struct ListIO {
  // Points into a node's list and must outlive the archive call that uses the adapter.
  std::vector<T>* list_;
  // The length the model demands; saving leaves it unused.
  std::size_t expected_;
  const char* check_;  // the assertion text of a wrong length
};

struct NodeIO {
  // Set for saving; load_ receives the node that loading builds.
  const Node* save_ = nullptr;
  std::optional<Node> load_;
};

struct MapItemIO {
  int first_ = 0;
  NodeIO second_;
};

struct MapIO {
  MAP* map_;
};

namespace {

template <class W, class Archive, class T>
void Wrapped(Archive& ar, const char* name, T& field) {
  // The value is copied into the wrapper and, only on loading, copied back after the archive has
  // filled it.
  W w;
  w.v_ = field;
  ar& make_nvp(name, w);
  if constexpr (Archive::is_loading::value) field = w.v_;
}

template <class W, class Archive>
void WrappedAtomic(Archive& ar, const char* name, std::atomic<long>& field) {
  W w;
  w.v_ = field.load();
  ar& make_nvp(name, w);
  if constexpr (Archive::is_loading::value) field.store(w.v_);
}

}  // namespace

// Wrappers and plain records.

template <class Archive, class T, T d>
void serialize(Archive& ar, NoInit<T, d>& w, unsigned) {
  ar& make_nvp("v", w.v_);
}

template <class Archive, class T, const T* C>
void serialize(Archive& ar, NoInitS<T, C>& w, unsigned) {
  ar& make_nvp("v", w.v_);
}

template <class Archive>
void serialize(Archive& ar, CString& s, unsigned) {
  ar& make_nvp("CStringAsWstring", s.s_);
}

template <class Archive>
void serialize(Archive& ar, LOGFONTW& f, unsigned) {
  // The font travels as one 92-byte binary object; on loading the archive overwrites these bytes
  // before they are decoded.
  std::array<std::uint8_t, kLogFontBytes> bytes = ToBytes92(f);
  ar& make_nvp("bo", boost::serialization::make_binary_object(bytes.data(), bytes.size()));
  if constexpr (Archive::is_loading::value) f = FromBytes92(bytes.data());
}

template <class Archive>
void save(Archive& ar, const PassWrap& p, unsigned) {
  // Always written scrambled, as class version 2.
  const std::wstring scrambled = PassToStored(p.pass_, PassWrap::kVersion);
  ar << make_nvp("passScrambled", scrambled);
}

template <class Archive>
void load(Archive& ar, PassWrap& p, unsigned version) {
  std::wstring scrambled;
  ar >> make_nvp("passScrambled", scrambled);
  // The class version read from the file picks plain or scrambled; any other version throws
  // BadPassVersion.
  p.pass_ = PassFromStored(scrambled, version);
}

template <class Archive>
void serialize(Archive& ar, InstrParOptSt& o, unsigned) {
  ar& make_nvp("stTextOpt_", o.stTextOpt_);
  ar& make_nvp("stDefOpt_", o.stDefOpt_);
}

template <class Archive>
void serialize(Archive& ar, InstrParOptPlt& o, unsigned) {
  ar& make_nvp("pltTextOpt_", o.pltTextOpt_);
  ar& make_nvp("pltDefOpt_", o.pltDefOpt_);
}

template <class Archive>
void serialize(Archive& ar, InstrParOptFrm& o, unsigned) {
  ar& make_nvp("frmTextOpt_", o.frmTextOpt_);
  ar& make_nvp("frmDefOpt_", o.frmDefOpt_);
  ar& make_nvp("frmFreeOpt_", o.frmFreeOpt_);
  ar& make_nvp("frmNewCol_", o.frmNewCol_);
}

template <class Archive>
void serialize(Archive& ar, InstrParOptFrmSub& o, unsigned) {
  ar& make_nvp("frmTextOptSub_", o.frmTextOptSub_);
  ar& make_nvp("frmDefOptSub_", o.frmDefOptSub_);
  ar& make_nvp("frmSubNewCol_", o.frmSubNewCol_);
}

template <class Archive>
void serialize(Archive& ar, InstrParOptFrmGrp& o, unsigned) {
  ar& make_nvp("frmTextOptGrp_", o.frmTextOptGrp_);
  ar& make_nvp("frmDefOptGrp_", o.frmDefOptGrp_);
  ar& make_nvp("frmGrpNewCol_", o.frmGrpNewCol_);
}

// Collections are laid out as the library lays out its own: "count", "item_version" when
// the file declares format 4 or later, then one "item" per entry. Files are written in
// format 3, so without it. Counts are checked before anything is made.
template <class Archive, class T>
void save(Archive& ar, const ListIO<T>& io, unsigned) {
  const boost::serialization::collection_size_type count(io.list_->size());
  ar << make_nvp("count", count);
  for (const T& item : *io.list_) ar << make_nvp("item", item);
}

template <class Archive, class T>
void load(Archive& ar, ListIO<T>& io, unsigned) {
  boost::serialization::collection_size_type count;
  ar >> make_nvp("count", count);
  // Files that declare library version 4 or later carry an item_version after the count, which is
  // read and then ignored.
  if (ar.get_library_version() > boost::serialization::library_version_type(3)) {
    boost::serialization::item_version_type itemVersion(0);
    ar >> make_nvp("item_version", itemVersion);
  }
  const std::size_t size = io.expected_;
  // A count other than the model's ends the load before anything is read, so a node never gets a
  // list of the wrong length.
  if (static_cast<std::size_t>(count) != size) VL_FAIL(io.check_);
  // Entries start default-constructed and are overwritten in order.
  io.list_->assign(size, T());
  for (T& item : *io.list_) ar >> make_nvp("item", item);
}

template <class Archive>
void serialize(Archive& ar, NodeOpt& o, unsigned) {
  Wrapped<NoInitS<std::wstring, &CTW_CTW_New_instrument>>(ar, "nm_", o.nm_);
  Wrapped<NoInitS<bool, &CB_act>>(ar, "act_", o.act_);
  Wrapped<NoInit<int, 0>>(ar, "cpyAdvFrm_", o.cpyAdvFrm_);
  Wrapped<NoInitS<long, &CL_lld>>(ar, "lostLinkDelay_", o.lostLinkDelay_);
  Wrapped<NoInitS<bool, &CB_ola>>(ar, "actOnLinkAlarm_", o.actOnLinkAlarm_);
  Wrapped<NoInitS<bool, &CB_xr>>(ar, "xr_", o.xr_);
  Wrapped<NoInitS<long, &CL_xs>>(ar, "xs_", o.xs_);
  Wrapped<NoInitS<bool, &CB_xt>>(ar, "xt_", o.xt_);
  Wrapped<NoInitS<bool, &CB_yr>>(ar, "yr_", o.yr_);
  Wrapped<NoInitS<long, &CL_ys>>(ar, "ys_", o.ys_);
  Wrapped<NoInitS<bool, &CB_yt>>(ar, "yt_", o.yt_);
  Wrapped<NoInitS<bool, &CB_gr>>(ar, "gr_", o.gr_);
  Wrapped<NoInitS<long, &CL_gs>>(ar, "gs_", o.gs_);
  Wrapped<NoInitS<bool, &CB_gt>>(ar, "gt_", o.gt_);
  Wrapped<NoInitS<bool, &CB_hr>>(ar, "hr_", o.hr_);
  Wrapped<NoInitS<long, &CL_hs>>(ar, "hs_", o.hs_);
  Wrapped<NoInitS<bool, &CB_ht>>(ar, "ht_", o.ht_);
  Wrapped<NoInitS<bool, &CB_pr>>(ar, "pr_", o.pr_);
  Wrapped<NoInitS<long, &CL_ps>>(ar, "ps_", o.ps_);
  Wrapped<NoInitS<bool, &CB_vr>>(ar, "vr_", o.vr_);
  Wrapped<NoInitS<long, &CL_vs>>(ar, "vs_", o.vs_);
}

template <class Archive>
void serialize(Archive& ar, NodeSt& s, unsigned) {
  WrappedAtomic<NoInit<long, 0>>(ar, "xn_", s.xn_);
  WrappedAtomic<NoInit<long, 0>>(ar, "yn_", s.yn_);
  WrappedAtomic<NoInit<long, 0>>(ar, "gn_", s.gn_);
  WrappedAtomic<NoInit<long, 0>>(ar, "hn_", s.hn_);
  WrappedAtomic<NoInit<long, 0>>(ar, "pn_", s.pn_);
  WrappedAtomic<NoInit<long, 0>>(ar, "vn_", s.vn_);
}

template <class Archive>
void save(Archive& ar, const NodeIO& io, unsigned) {
  Node& n = const_cast<Node&>(*io.save_);  // the lists are only read
  const std::wstring code = n.Code();
  ar << make_nvp("code", code);
  // Only loading uses the expected length and check text, so saving passes 0 and an empty text.
  const ListIO<InstrParOptSt> st{&n.VIPOSt(), 0, ""};
  const ListIO<InstrParOptPlt> plt{&n.VIPOPlt(), 0, ""};
  const ListIO<InstrParOptFrm> frm{&n.VIPOFrm(), 0, ""};
  const ListIO<InstrParOptFrmSub> sub{&n.VIPOFrmSub(), 0, ""};
  const ListIO<InstrParOptFrmGrp> grp{&n.VIPOFrmGrp(), 0, ""};
  ar << make_nvp("vIPOSt_", st);
  ar << make_nvp("vIPOPlt_", plt);
  ar << make_nvp("vIPOFrm_", frm);
  ar << make_nvp("vIPOFrmSub_", sub);
  ar << make_nvp("vIPOFrmGrp_", grp);
  const NodeOpt opt = n.Opt();
  ar << make_nvp("nodeOpt_", opt);
  const NodeSt state = n.St();
  ar << make_nvp("nodeSt_", state);
}

template <class Archive>
void load(Archive& ar, NodeIO& io, unsigned) {
  std::wstring code;
  ar >> make_nvp("code", code);
  io.load_.emplace(code);  // InstrBadRef for a model the catalogue lacks
  Node& n = *io.load_;
  // The option, plot and form lists follow the parameter count, while the subgroup and group lists
  // follow their own counts from the model.
  const std::size_t params = n.Params().size();
  ListIO<InstrParOptSt> st{&n.VIPOSt(), params, "vIPOSt_    .size()==size"};
  ListIO<InstrParOptPlt> plt{&n.VIPOPlt(), params, "vIPOPlt_   .size()==size"};
  ListIO<InstrParOptFrm> frm{&n.VIPOFrm(), params, "vIPOFrm_   .size()==size"};
  ListIO<InstrParOptFrmSub> sub{&n.VIPOFrmSub(), n.SubGroupCount(), "vIPOFrmSub_.size()==size"};
  ListIO<InstrParOptFrmGrp> grp{&n.VIPOFrmGrp(), n.GroupCount(), "vIPOFrmGrp_.size()==size"};
  ar >> make_nvp("vIPOSt_", st);
  ar >> make_nvp("vIPOPlt_", plt);
  ar >> make_nvp("vIPOFrm_", frm);
  ar >> make_nvp("vIPOFrmSub_", sub);
  ar >> make_nvp("vIPOFrmGrp_", grp);
  // Indices are rebuilt once all five lists are in, before the options are applied.
  n.RecomputeIndices();
  // Options are read into a fresh NodeOpt and applied by SetOpt, while the state is read straight
  // into the node.
  NodeOpt opt;
  ar >> make_nvp("nodeOpt_", opt);
  n.SetOpt(opt);
  ar >> make_nvp("nodeSt_", n.St());
}

template <class Archive>
void serialize(Archive& ar, MapItemIO& item, unsigned) {
  ar& make_nvp("first", item.first_);
  ar& make_nvp("second", item.second_);
}

template <class Archive>
void save(Archive& ar, const MapIO& io, unsigned) {
  const boost::serialization::collection_size_type count(io.map_->Size());
  ar << make_nvp("count", count);
  for (const auto& [address, node] : *io.map_) {
    MapItemIO item;
    item.first_ = address;
    item.second_.save_ = &node;
    ar << make_nvp("item", static_cast<const MapItemIO&>(item));
  }
}

template <class Archive>
void load(Archive& ar, MapIO& io, unsigned) {
  boost::serialization::collection_size_type count;
  ar >> make_nvp("count", count);
  if (ar.get_library_version() > boost::serialization::library_version_type(3)) {
    boost::serialization::item_version_type itemVersion(0);
    ar >> make_nvp("item_version", itemVersion);
  }
  // The map is emptied first, so loaded items replace what was there. By the time an item is
  // inserted, NodeIO's load has set its node.
  io.map_->Clear();
  // Each item must be present in the text, so a huge count only fails later.
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    MapItemIO item;
    ar >> make_nvp("item", item);
    io.map_->InsertNew(item.first_, *item.second_.load_);
  }
}

template <class Archive>
void serialize(Archive& ar, InstrNet& net, unsigned) {
  MapIO io{&net.mapImpl_};
  ar& make_nvp("mapImpl_", io);
}

template <class Archive>
void serialize(Archive& ar, InstrNetOpt& net, unsigned) {
  NetOptions o = net.Options();
  // Each option sits in a wrapper with its default: receive off, broadcasts off at interval 60 and
  // address 1, alarm on at 300. They are archived as those wrapper classes. Values are copied back
  // and applied by SetOptions only on loading, before the network itself.
  NoInit<bool, false> rx{o.rxEn_};
  NoInit<bool, false> en[3];
  NoInit<int, 60> in[3];
  NoInit<int, 1> ad[3];
  for (std::size_t i = 0; i < 3; ++i) {
    en[i].v_ = o.periodicBroadcastEn_[i];
    in[i].v_ = o.periodicBroadcastInt_[i];
    ad[i].v_ = o.periodicBroadcastAddr_[i];
  }
  NoInit<bool, true> onAlarm{o.onNetAlarm_};
  NoInit<long, 300> intAlarm{o.intNetAlarm_};
  ar& make_nvp("rxEn_", rx);
  ar& make_nvp("periodicBroadcastEn_", en);
  ar& make_nvp("periodicBroadcastInt_", in);
  ar& make_nvp("periodicBroadcastAddr_", ad);
  ar& make_nvp("onNetAlarm_", onAlarm);
  ar& make_nvp("intNetAlarm_", intAlarm);
  if constexpr (Archive::is_loading::value) {
    o.rxEn_ = rx.v_;
    for (std::size_t i = 0; i < 3; ++i) {
      o.periodicBroadcastEn_[i] = en[i].v_;
      o.periodicBroadcastInt_[i] = in[i].v_;
      o.periodicBroadcastAddr_[i] = ad[i].v_;
    }
    o.onNetAlarm_ = onAlarm.v_;
    o.intNetAlarm_ = intAlarm.v_;
    net.SetOptions(o);
  }
  ar& make_nvp("pIN_", net.Net());
}

template <class Archive>
void serialize(Archive& ar, GraphOptions& g, unsigned) {
  ar& make_nvp("gO.gLF_", g.gLF_);
  ar& make_nvp("gO.gRGB_", g.gRGB_);
  if constexpr (!Archive::is_loading::value) {
    // The reader takes no NaN or infinity: such a value is refused here, not written.
    if (!std::isfinite(g.gphLTh_.v_)) throw std::domain_error("non-finite number in gO.gphLTh_");
    if (!std::isfinite(g.gphDAg_.v_)) throw std::domain_error("non-finite number in gO.gphDAg_");
  }
  ar& make_nvp("gO.gphLTh_", g.gphLTh_);
  ar& make_nvp("gO.gphDAg_", g.gphDAg_);
  ar& make_nvp("gO.gphDRA_", g.gphDRA_);
  ar& make_nvp("gO.gphRSp_", g.gphRSp_);
  ar& make_nvp("gO.gphIsP_", g.gphIsP_);
  ar& make_nvp("gO.dteFmt_", g.dteFmt_);
  ar& make_nvp("gO.gphNFm_", g.gphNFm_);
}

template <class Archive>
void serialize(Archive& ar, VlxDocIGph& p, unsigned) {
  ar& make_nvp("gO_", p.gO_);
}

template <class Archive>
void serialize(Archive& ar, VlxDocIMFC& p, unsigned) {
  ar& make_nvp("oLF_", p.oLF_);
  ar& make_nvp("sLF_", p.sLF_);
  ar& make_nvp("pLF_", p.pLF_);
  ar& make_nvp("oRGB_", p.oRGB_);
  ar& make_nvp("sRGB_", p.sRGB_);
  ar& make_nvp("pRGB_", p.pRGB_);
}

template <class Archive>
void serialize(Archive& ar, VlxDocIStd& p, unsigned) {
  PassWrap pass(p.pass_);
  PassWrap passSup(p.passSup_);
  WrapSize_t lng(p.lng_);
  ar& make_nvp("PassWrap_pass_", pass);
  ar& make_nvp("PassWrap_passSup_", passSup);
  ar& make_nvp("WrapSize_t_lng_", lng);
  ar& make_nvp("prgRows_", p.prgRows_);
  ar& make_nvp("tm_dhms_", p.tm_dhms_);
  // The network options bear the same element name as the flag before them.
  ar& make_nvp("tm_dhms_", p.net_);
}

template <class Archive>
void serialize(Archive& ar, VlxDocF& d, unsigned) {
  // Graph first, then fonts and colours, then the standard part, in the same order for both
  // directions.
  ar& make_nvp("pIGph_", *d.pIGph_);
  ar& make_nvp("pIMFC_", *d.pIMFC_);
  ar& make_nvp("pIStd_", *d.pIStd_);
}

}  // namespace Velmara

// Splitting gives PassWrap, NodeIO and MapIO separate save and load functions. The class version 2
// declared for PassWrap is what its load receives from newly written files.
BOOST_SERIALIZATION_SPLIT_FREE(Velmara::PassWrap)
BOOST_SERIALIZATION_SPLIT_FREE(Velmara::NodeIO)
BOOST_SERIALIZATION_SPLIT_FREE(Velmara::MapIO)
BOOST_CLASS_VERSION(Velmara::PassWrap, 2)

namespace boost::serialization {
template <class Archive, class T>
void serialize(Archive& ar, Velmara::ListIO<T>& io, const unsigned version) {
  // ListIO is split the same way for every element type.
  split_free(ar, io, version);
}
}  // namespace boost::serialization

namespace Velmara {

std::string DocumentToXml(VlxDocF& doc) {
  // What the reader would refuse is never written.
  CheckStoredRanges(doc.pIStd_->net_);
  // Copy links are reconciled before writing, which changes the document, so the document is taken
  // non-const.
  doc.pIStd_->net_.Net().ReconcileCopyLinks();
  // About 500 bytes per option entry of a node, plus the document's own options.
  std::size_t expected = 16384;
  // A size estimate passed to WriteXmlArchive: a node with 20 parameters adds 4096 + 500 * 20 =
  // 14096 bytes to the 16384 base.
  for (const auto& entry : doc.pIStd_->net_.Map()) expected += 4096 + 500 * entry.second.Params().size();
  return WriteXmlArchive("vlxDocF_", static_cast<const VlxDocF&>(doc), expected);
}

void DocumentFromXml(std::string_view text, VlxDocF& doc) {
  ReadXmlArchive(text, "vlxDocF_", doc);
  // Ranges are checked right after reading, so a document out of range fails before the caller
  // takes it over.
  CheckStoredRanges(doc.pIStd_->net_);
}

bool PortableSerialize(VlxDocF& doc, const std::wstring& path, bool store, std::string* why) {
  return GuardedStore("Error in VlxDocIHlp::PortableSerialize!", why, [&] {
    if (store) {
      const std::string bytes = DocumentToXml(doc);
      return WriteFileAtomically(std::filesystem::path(ToUtf8(path)), bytes, why);
    }
    std::string text;
    // Only an unreadable file is reported here; parse failures throw out to GuardedStore.
    if (!ReadArchiveFile(path, text)) {
      if (why != nullptr) *why = "cannot open " + ToUtf8(path);
      return false;
    }
    // Parsing into a fresh document means a failure partway leaves doc unchanged; TakeStored runs
    // only after a full read.
    VlxDocF fresh;
    DocumentFromXml(text, fresh);
    doc.TakeStored(fresh);
    return true;
  });
}

}  // namespace Velmara
