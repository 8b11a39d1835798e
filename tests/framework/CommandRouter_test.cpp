/*
 * Tests CommandRouter, which takes a chain of CommandMaps in route order (view, document, child
 * frame, main frame, application). Run executes the command in the first map that takes it and
 * skips null entries. Update returns the CommandState produced by the first update handler on the
 * route.
 */
#include "framework/CommandRouter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "framework/CommandMap.hpp"

namespace Velmara {
namespace {

// Five targets in route order; each records the commands it ran.
struct Route {
  CommandMap view, doc, child, main, app;
  std::string ran;
  // The lambda captures this, so a Route must stay where it was built; the chain is handed over as
  // a callable rather than a fixed list.
  CommandRouter router{[this] { return CommandRouter::Chain{&view, &doc, &child, &main, &app}; }};

  // Appending the target's name makes ran show which targets ran and how many: exactly one name
  // means only the first taker ran.
  void Take(CommandMap& target, const char* name, int id) {
    target.On(id, [this, name] { ran += name; });
  }
};

struct RouteCase {
  int id;
  const char* expected;  // the target that runs it, empty when none
};

class CommandRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(CommandRouting, FirstTargetOnTheRouteRunsTheCommand) {
  Route r;
  // Ids 1 to 4 are each taken by two targets, and the earlier one on the route must win. Only app
  // takes 5, app's range covers 10 to 25 inclusive, and nobody takes 26 or 0.
  r.Take(r.view, "view", 1);
  r.Take(r.doc, "doc", 1);
  r.Take(r.doc, "doc", 2);
  r.Take(r.main, "main", 2);
  r.Take(r.child, "child", 3);
  r.Take(r.main, "main", 3);
  r.Take(r.main, "main", 4);
  r.Take(r.app, "app", 4);
  r.Take(r.app, "app", 5);
  r.app.OnRange(10, 25, [&r](int id) { r.ran += "app" + std::to_string(id); });

  const bool taken = r.router.Run(GetParam().id);

  EXPECT_EQ(r.ran, GetParam().expected);
  // Run reports true exactly when some target ran the command.
  EXPECT_EQ(taken, !r.ran.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, CommandRouting,
                         ::testing::Values(RouteCase{1, "view"}, RouteCase{2, "doc"},
                                           RouteCase{3, "child"}, RouteCase{4, "main"},
                                           RouteCase{5, "app"}, RouteCase{10, "app10"},
                                           RouteCase{25, "app25"}, RouteCase{26, ""},
                                           RouteCase{0, ""}));

TEST(CommandRouter, SkipsMissingTargets) {
  CommandMap app;
  bool ran = false;
  app.On(7, [&] { ran = true; });
  CommandRouter router([&] { return CommandRouter::Chain{nullptr, nullptr, &app}; });

  EXPECT_TRUE(router.Run(7));
  EXPECT_TRUE(ran);
}

struct UpdateCase {
  const char* name;
  int id;
  bool enabled;
  bool checkable;
  bool checked;
  const char* text;  // empty: the item keeps its text
};

class UpdateHandlers : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateHandlers, FirstHandlerOnTheRouteDecidesTheItem) {
  Route r;
  bool rxOn = true;
  bool loggedIn = false;
  r.doc.On(1, [] {}).OnUpdate(1, [&](CommandState& s) {
    s.checkable_ = true;
    s.checked_ = rxOn;
  });
  r.doc.On(2, [] {}).OnUpdate(2, [&](CommandState& s) {
    s.checkable_ = true;
    s.checked_ = loggedIn;
    s.text_ = QStringLiteral("User login");
  });
  // The view has an update handler but no command handler for 3, and its disabling still decides
  // over app's enabling. For 4 the main frame has a handler without an update handler, which
  // leaves the item enabled. For 5, with no taker at all, the item is disabled.
  r.view.OnUpdate(3, [](CommandState& s) { s.enabled_ = false; });
  r.app.On(3, [] {}).OnUpdate(3, [](CommandState& s) { s.enabled_ = true; });
  r.main.On(4, [] {});

  const CommandState s = r.router.Update(GetParam().id);

  EXPECT_EQ(s.enabled_, GetParam().enabled);
  EXPECT_EQ(s.checkable_, GetParam().checkable);
  EXPECT_EQ(s.checked_, GetParam().checked);
  // A text_ left unset reads as the empty string, which means the item keeps its own text.
  EXPECT_EQ(s.text_.value_or(QString()).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateHandlers,
    ::testing::Values(UpdateCase{"CheckedWhileOn", 1, true, true, true, ""},
                      UpdateCase{"UncheckedWithText", 2, true, true, false, "User login"},
                      UpdateCase{"ViewHandlerBeforeApp", 3, false, false, false, ""},
                      UpdateCase{"NoHandlerButTaken", 4, true, false, false, ""},
                      UpdateCase{"NobodyTakesIt", 5, false, false, false, ""}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace Velmara
