#pragma once
// The six document templates of the program, in their registration order, each binding a
// resource number, a menu and a view kind.

#include <memory>
#include <vector>

#include "framework/DocTemplate.hpp"

namespace Velmara {

// The object name of the stand-in widget of a view kind not built yet.
inline constexpr const char* kPlaceholderName = "NotAvailableYet";

enum class ViewKind { Options, Status, Serial, Graphic, Program, OldOptions };

class ViewKinds {
 public:
  ViewKinds();

  const DocTemplate& Get(ViewKind kind) const { return *templates_[static_cast<int>(kind)]; }
  DocTemplate& Get(ViewKind kind) { return *templates_[static_cast<int>(kind)]; }
  // Sets the document strings from the dictionary; again after every language change.
  void Retranslate();
  // The file dialogs' filters of every template.
  QString FileFilters() const;
  // Whether the view class of the kind is built into this program yet.
  static bool Available(ViewKind kind);

 private:
  std::vector<std::unique_ptr<DocTemplate>> templates_;
};

}  // namespace Velmara
