#pragma once
// Binds a view kind to documents: a resource number, the menu its child frames show, the
// document string and the factory that makes a view widget for a document.

#include <QString>

#include <functional>

#include <boost/any.hpp>

#include "framework/DocString.hpp"
#include "framework/MenuTable.hpp"

class QWidget;

namespace Velmara {

class FrameDocument;

class DocTemplate {
 public:
  // Makes the view widget of a document; the child frame takes it over. The context is
  // what the opener handed along (the instrument of a program window, say); empty else.
  using ViewFactory = std::function<QWidget*(FrameDocument& doc, const boost::any& context)>;

  // `menu` (may be null: the main frame's menu stays) must outlive the template.
  DocTemplate(int resourceId, const MenuTable* menu, ViewFactory factory,
              const QString& docString = {});

  int ResourceId() const { return resourceId_; }
  const MenuTable* Menu() const { return menu_; }
  const DocString& Strings() const { return strings_; }
  // Set again whenever the language changes, so captions and file dialogs follow it.
  void SetDocString(const QString& text) { strings_ = DocString::Parse(text); }
  QWidget* CreateView(FrameDocument& doc, const boost::any& context = {}) const;

 private:
  int resourceId_;
  const MenuTable* menu_;
  ViewFactory factory_;
  DocString strings_;
};

}  // namespace Velmara
