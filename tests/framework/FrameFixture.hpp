/*
 * Builds a main frame wired to an application command map, a main menu table and two document
 * templates. Its text provider serves the Italian texts only while inItalian is set. The options
 * template shows docMenu and makes a FakeView whose own command map tests can fill. The plain
 * template has no menu and makes a bare label. Tests flip inItalian and call Retranslate on the
 * frame to switch languages.
 */
#pragma once
// A main frame with a document, two view kinds and a dictionary of two languages.

#include <QLabel>

#include <map>
#include <string>

#include "framework/MdiChildFrame.hpp"
#include "framework/CommandMap.hpp"
#include "framework/DocTemplate.hpp"
#include "framework/FrameDocument.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/MenuTable.hpp"

namespace Velmara::Test {

// Document with a title tests can change and its own command map, which tests fill through
// commands_.
class FakeDocument : public FrameDocument {
 public:
  QString Title() const override { return title_; }
  CommandTarget& Commands() override { return commands_; }

  QString title_ = QStringLiteral("Plant");
  CommandMap commands_;
};

// A view that takes commands of its own.
class FakeView : public QLabel, public CommandMap {
 public:
  explicit FakeView(FakeDocument& doc) : doc_(doc) {}
  FakeDocument& doc_;
};

struct FrameFixture {
  // A key missing here, or any key while inItalian is false, makes the provider return an empty
  // string; the tests show the table's own text is then kept.
  std::map<std::string, QString> italian{{"FILE", QStringLiteral("&File IT")},
                                         {"HELP", QStringLiteral("&Aiuto")},
                                         {"NEW", QStringLiteral("&Nuovo\tCtrl+N")},
                                         {"EDIT", QStringLiteral("&Modifica")},
                                         {"RX", QStringLiteral("Ricezione &periodica")}};
  bool inItalian = false;
  MenuTable mainMenu{Menu::Popup("&File", "FILE"), Menu::Item(57600, "&New\tCtrl+N", "NEW"),
                     Menu::Item(57601, "&Open...\tCtrl+O"), Menu::Separator(),
                     Menu::RecentFiles(), Menu::Item(57665, "E&xit"), Menu::End(),
                     Menu::Popup("&Help", "HELP"), Menu::Item(57664, "&About"), Menu::End()};
  MenuTable docMenu{Menu::Popup("&File", "FILE"), Menu::Item(57602, "&Close"), Menu::End(),
                    Menu::Popup("&Edit", "EDIT"), Menu::Item(32775, "&Enable periodic rx", "RX"),
                    Menu::Item(32808, "User &login"), Menu::End(),
                    Menu::Popup("&Window"), Menu::Item(57651, "&Tile"), Menu::WindowList(),
                    Menu::End()};
  FakeDocument doc;
  CommandMap app;
  // The factory gets the document as a FrameDocument; the cast holds only because the fixture
  // opens these views on doc, a FakeDocument.
  DocTemplate options{129, &docMenu, [](FrameDocument& d, const boost::any&) {
                        auto* view = new FakeView(static_cast<FakeDocument&>(d));
                        view->setText(QStringLiteral("options"));
                        return view;
                      }};
  DocTemplate plain{130, nullptr, [](FrameDocument&, const boost::any&) { return new QLabel; }};
  // Declared last, so it is built after everything it is given and destroyed before the tables,
  // templates, document and application map it points at.
  MdiMainFrame frame;

  FrameFixture() {
    frame.SetApplicationTarget(&app);
    frame.SetTextProvider([this](const std::string& key) {
      if (!inItalian) return QString();
      auto it = italian.find(key);
      return it == italian.end() ? QString() : it->second;
    });
    frame.SetMainMenu(mainMenu);
  }
};

}  // namespace Velmara::Test
