/*
 * Holds a template's resource number, menu, view factory and parsed document string; CreateView
 * hands the document and the context to the factory.
 */
#include "framework/DocTemplate.hpp"

#include "base/Assert.hpp"

namespace Velmara {

DocTemplate::DocTemplate(int resourceId, const MenuTable* menu, ViewFactory factory,
                         const QString& docString)
    : resourceId_(resourceId),
      menu_(menu),
      factory_(std::move(factory)),
      strings_(DocString::Parse(docString)) {}

QWidget* DocTemplate::CreateView(FrameDocument& doc, const boost::any& context) const {
  // Calling an empty std::function would throw std::bad_function_call, so a template without a
  // factory is checked here.
  VL_ASSERT(static_cast<bool>(factory_), "Document template without a view factory");
  return factory_(doc, context);
}

}  // namespace Velmara
