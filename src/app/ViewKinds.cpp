/*
 * Builds the six document templates from a table. Each row gives a view kind, a resource number,
 * the graphic or the document menu, and a factory that makes the view. Get and KindOf map kinds to
 * templates by position, so the rows must stay in ViewKind order. Retranslate at once replaces the
 * constructor's strings with dictionary texts.
 */
#include "app/ViewKinds.hpp"

#include "app/AppText.hpp"
#include "app/DocHost.hpp"
#include "app/AppMenus.hpp"
#include "app/GraphicCommands.hpp"

#include "views/OptView.hpp"
#include "views/PrgView.hpp"
#include "views/SerView.hpp"
#include "views/StsView.hpp"

namespace Velmara {

namespace {

// The static_cast requires every document passed to these factories to be a DocHost.
VlxDoc& DocOf(FrameDocument& doc) { return static_cast<DocHost&>(doc).Doc(); }

// The view gets only the document, and the context is dropped; Program's row passes the context on
// to PrgView.
template <class View>
DocTemplate::ViewFactory FactoryOf() {
  return [](FrameDocument& doc, const boost::any&) -> QWidget* { return new View(DocOf(doc), nullptr); };
}

struct KindRow {
  ViewKind kind_;
  int resource_;
  bool graphicMenu_;
  DocTemplate::ViewFactory factory_;
};

std::vector<KindRow> Rows() {
  // Status and Serial share resource 130; Options and OldOptions both make an OptView.
  return {
      {ViewKind::Options, 129, false, FactoryOf<OptView>()},
      {ViewKind::Status, 130, false, FactoryOf<StsView>()},
      {ViewKind::Serial, 130, false, FactoryOf<SerView>()},
      {ViewKind::Graphic, 131, true, GraphicViewFactory()},
      {ViewKind::Program, 132, false, [](FrameDocument& d, const boost::any& c) -> QWidget* { return new PrgView(DocOf(d), c); }},
      {ViewKind::OldOptions, 133, false, FactoryOf<OptView>()},
  };
}

const QString kDocTail = QStringLiteral("\n.vlxd\nVlxDoc.Document\nVlxDocs Document");

}  // namespace

ViewKinds::ViewKinds() {
  for (KindRow& row : Rows()) {
    const MenuTable* menu = row.graphicMenu_ ? &GraphicMenu() : &DocumentMenu();
    templates_.push_back(std::make_unique<DocTemplate>(row.resource_, menu, std::move(row.factory_),
                                                       QStringLiteral("\n\n\n\n.vlxd\nVlxDoc.Document\nVlxDocs Document")));
  }
  Retranslate();
}

void ViewKinds::Retranslate() {
  const QString nl = QStringLiteral("\n");
  const QString options = AppText("CTW_Options_Title", "Options - ") + nl + AppText("CTW_Options", "Options") +
                          nl + AppText("CTW_Options_new", "Network") + nl;
  // Options offers .vlxd files, and OldOptions the older .vlx ones.
  Get(ViewKind::Options).SetDocString(options + AppText("CTW_Options_files", "Network files") +
                                      QStringLiteral(" (*.vlxd)") + kDocTail);
  const QString status = AppText("CTW_Status_Title", "Status - ") + nl + AppText("CTW_Status", "Status") +
                         QStringLiteral("\n\n\n.vlxd\nVlxDoc.Document\nVlxDocs Document");
  Get(ViewKind::Status).SetDocString(status);
  Get(ViewKind::Graphic).SetDocString(
      QStringLiteral("Graphic\nGraphic\n\n\n.vlxd\nVlxDoc.Document\nVlxDocs Document"));
  Get(ViewKind::Program).SetDocString(status);
  Get(ViewKind::OldOptions)
      .SetDocString(options + AppText("CTW_Options_files_old", "Old network files") +
                    QStringLiteral(" (*.vlx)\n.vlx\nVlxDoc.Document\nVlxDocs Document"));
}

// Compares addresses, so a template not owned here gives none.
std::optional<ViewKind> ViewKinds::KindOf(const DocTemplate& tmpl) const {
  for (std::size_t i = 0; i < templates_.size(); ++i)
    if (templates_[i].get() == &tmpl) return static_cast<ViewKind>(i);
  return std::nullopt;
}

QString ViewKinds::FileFilters() const {
  std::vector<DocString> strings;
  for (const auto& t : templates_) strings.push_back(t->Strings());
  return JoinFileFilters(strings);
}

}  // namespace Velmara
