// The evaluation playground's root: the twelve designs in switcher order, digits and arrows, the
// launch design, a narrow window and the catalog row.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/Evaluation/EvalPlaygroundRoot.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundHost.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using ui::KeyEquivalent;

struct RootHarness {
  explicit RootHarness(EvalVariant initial = EvalVariant::list, ui::Size size = {1620, 940})
      : h((ui::test::ensureApplication(), ui::View(EvalPlaygroundRoot{.initial = initial})), size) {}
  ui::test::Harness h;
  // The switcher is laid out twice (its pills in a row, or scrolling) and only the one that fits
  // is placed: what shows has a frame.
  std::optional<ui::test::Found> visible(std::string_view text) {
    std::set<const ui::Element*> placed;
    std::function<void(ui::Element&)> walk = [&](ui::Element& e) {
      if (e.hitTestingDisabled) return;
      placed.insert(&e);
      for (auto& child : e.children) walk(*child);
    };
    walk(*h.host().rootElement());
    for (auto& found : h.findAllText(text))
      if (placed.contains(found.element())) return found;
    return std::nullopt;
  }
  bool shows(std::string_view text) { return visible(text).has_value(); }
  bool click(std::string_view text) {
    auto found = visible(text);
    if (!found) return false;
    h.click(found->frame().center());
    h.advance(400ms);
    return true;
  }
  void key(KeyEquivalent k) {
    h.key(k);
    h.advance(400ms);
  }
};

TEST(EvalVariant, TwelveDesignsInSwitcherOrder) {
  ASSERT_EQ(kEvalVariants.size(), 12u);
  EXPECT_EQ(rawValue(kEvalVariants[0]), "classic");
  EXPECT_EQ(title(EvalVariant::linearWorkspace), "Linear \u00B7 Workspace");
  EXPECT_EQ(shortTitle(EvalVariant::inbox), "Inbox");
  EXPECT_EQ(glyph(EvalVariant::refined), "\u2726");
  EXPECT_EQ(indexOf(EvalVariant::list), 4u);
  EXPECT_EQ(evalVariant("roadmap"), EvalVariant::roadmap);
  EXPECT_EQ(evalVariant("Roadmap"), std::nullopt);
  for (auto variant : kEvalVariants) EXPECT_EQ(evalVariant(rawValue(variant)), variant);
  EXPECT_EQ(EvalPlaygroundRoot::stepped(EvalVariant::inbox, 1), EvalVariant::classic);
  EXPECT_EQ(EvalPlaygroundRoot::stepped(EvalVariant::classic, -1), EvalVariant::inbox);
}

TEST(EvalPlaygroundRoot, LaunchesOnTheListDesign) {
  RootHarness r;
  EXPECT_TRUE(r.shows("Linear \u00B7 List"));
  EXPECT_TRUE(r.shows("5 of 12"));
  // Every pill shows its title at the window's default width.
  for (auto variant : kEvalVariants) EXPECT_TRUE(r.shows(shortTitle(variant))) << rawValue(variant);
  // A hint names a key that selects: "0" the tenth, none the eleventh and twelfth.
  EXPECT_TRUE(r.shows("Ctrl+9"));
  EXPECT_TRUE(r.shows("Ctrl+0"));
  for (const char* hint : {"Ctrl+10", "Ctrl+11", "Ctrl+12"}) EXPECT_FALSE(r.shows(hint)) << hint;
}

TEST(EvalPlaygroundRoot, DigitsSelectAndArrowsWrap) {
  RootHarness r;
  r.key('0');
  EXPECT_TRUE(r.shows("Linear \u00B7 Roadmap"));
  EXPECT_TRUE(r.shows("10 of 12"));
  r.key(KeyEquivalent::rightArrow);
  r.key(KeyEquivalent::rightArrow);
  EXPECT_TRUE(r.shows("12 of 12"));
  r.key(KeyEquivalent::rightArrow);  // past inbox: classic
  EXPECT_TRUE(r.shows("Eval \u00B7 Classic"));
  EXPECT_TRUE(r.shows("1 of 12"));
  r.key(KeyEquivalent::leftArrow);  // before classic: inbox
  EXPECT_TRUE(r.shows("Linear \u00B7 Inbox"));
  EXPECT_TRUE(r.shows("12 of 12"));
  r.key('3');
  EXPECT_TRUE(r.shows("Linear \u00B7 Workspace"));
  EXPECT_TRUE(r.shows("Release Gate"));  // the Evals page's workspace over its preview
}

TEST(EvalPlaygroundRoot, ButtonsAndPillsSwitch) {
  RootHarness r;
  ASSERT_TRUE(r.click("Next"));
  EXPECT_TRUE(r.shows("6 of 12"));
  ASSERT_TRUE(r.click("Prev"));
  ASSERT_TRUE(r.click("Prev"));
  EXPECT_TRUE(r.shows("4 of 12"));
  ASSERT_TRUE(r.click(glyph(EvalVariant::project)));
  EXPECT_TRUE(r.shows("Linear \u00B7 Project"));
  EXPECT_TRUE(r.shows("11 of 12"));
}

TEST(EvalPlaygroundRoot, ANarrowWindowKeepsEveryPillInReach) {
  RootHarness r(EvalVariant::list, {1300, 820});
  EXPECT_TRUE(r.shows("Next"));
  EXPECT_TRUE(r.shows("Prev"));
  for (auto variant : kEvalVariants) EXPECT_TRUE(r.shows(shortTitle(variant))) << rawValue(variant);  // titles stay
  const ui::Rect next = r.visible("Next")->frame();
  EXPECT_LE(next.maxX(), 1300 - 16);
  EXPECT_GE(r.visible("Prev")->frame().minX(), 16);
  // The pills scroll between the title and "Next": the last one comes into view.
  const std::string inbox(glyph(EvalVariant::inbox));
  const ui::Rect list = r.visible(glyph(EvalVariant::list))->frame();
  for (int i = 0; i < 20 && r.visible(inbox)->frame().maxX() > next.minX(); ++i) r.h.scroll(list.center(), 120, 0);
  ASSERT_LE(r.visible(inbox)->frame().maxX(), next.minX());
  ASSERT_TRUE(r.click(inbox));
  EXPECT_TRUE(r.shows("12 of 12"));
}

TEST(EvaluationPlaygroundHost, JoinsTheCatalog) {
  auto found = playgrounds::findPlayground("evaluation");
  ASSERT_TRUE(found);
  const auto& playground = **found;
  EXPECT_EQ(&playground, &EvaluationPlaygroundHost::descriptor());
  EXPECT_EQ(playground.window.title, "Evaluation \u2014 Design Playground");
  EXPECT_EQ(playground.window.contentSize.width, 1620);
  EXPECT_EQ(playground.window.minimumSize.height, 820);
  ASSERT_EQ(playground.variants.size(), 12u);
  EXPECT_EQ(playground.variants[2].rawValue, "linearWorkspace");
  EXPECT_TRUE(playgrounds::checkPlaygroundVariant(playground, "refined"));
  EXPECT_FALSE(playgrounds::checkPlaygroundVariant(playground, "Refined"));
}

}  // namespace
}  // namespace skorvel
