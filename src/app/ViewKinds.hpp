#pragma once
// The six document templates of the program, in their registration order, each binding a
// resource number, a menu and a view kind.

#include <memory>
#include <optional>
#include <vector>

#include "framework/DocTemplate.hpp"
#include "views/ViewKind.hpp"

namespace Velmara {

class ViewKinds {
 public:
  ViewKinds();

  const DocTemplate& Get(ViewKind kind) const { return *templates_[static_cast<int>(kind)]; }
  DocTemplate& Get(ViewKind kind) { return *templates_[static_cast<int>(kind)]; }
  // The kind of one of these templates; none for another.
  std::optional<ViewKind> KindOf(const DocTemplate& tmpl) const;
  // Sets the document strings from the dictionary; again after every language change.
  void Retranslate();
  // The file dialogs' filters of every template.
  QString FileFilters() const;

 private:
  std::vector<std::unique_ptr<DocTemplate>> templates_;
};

}  // namespace Velmara
