// The workspace playground's root: the design table, digits and arrows with wrap-around, the
// switcher's pills and buttons, a design that starts afresh, and nothing left animating.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Workspace/WorkspacePlaygroundHost.h"
#include "Skorvel/Playgrounds/Workspace/WorkspacePlaygroundRoot.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using ui::KeyEquivalent;

class WorkspaceRootTest : public ::testing::Test {
 protected:
  WorkspaceRootTest() { ui::test::ensureApplication(); }
  // GoogleTest builds a new fixture for each TEST_F, so a design selected in one test does not
  // carry over to the next.
  ui::test::Harness h{ui::View(WorkspacePlaygroundRoot{}), {1620, 940}};

  bool shows(std::string_view text) { return h.findText(text).exists(); }
  // Moves the harness clock past the fade between two designs, so that texts of the design that
  // left are no longer found.
  void finish() { h.advance(400ms); }
  void expectOn(std::string_view title, std::string_view counter) {
    EXPECT_TRUE(shows(title)) << title;
    EXPECT_TRUE(shows(counter)) << counter;
  }
};

TEST(WorkspaceVariantTable, RawValuesTitlesAndOrder) {
  // Must hold before entry 2 is read below.
  ASSERT_EQ(workspaceVariantInfos().size(), 8u);
  EXPECT_EQ(workspaceVariantInfos()[2].rawValue, "vercelCLI");
  EXPECT_EQ(workspaceVariantInfos()[2].glyph, ">_");
  EXPECT_EQ(switcherTitle(WorkspaceVariant::vercelDeploy), "Vercel \u00B7 Deploy");
  EXPECT_EQ(pillLabel(WorkspaceVariant::stackedCards), "Cards");
  EXPECT_EQ(workspaceVariant("linearInbox"), WorkspaceVariant::linearInbox);
  // The lookup is case-sensitive, and a name it does not know gives nullopt, not a default design.
  EXPECT_EQ(workspaceVariant("LinearInbox"), std::nullopt);
  EXPECT_EQ(workspaceVariant(""), std::nullopt);
  // Checks the round trip for each design: its position is its zero-based index in the table, and
  // its raw value leads back to it. The counter on screen is one higher, so position 0 reads "1 of
  // 8".
  for (std::size_t i = 0; i < allWorkspaceVariants.size(); ++i) {
    EXPECT_EQ(position(allWorkspaceVariants[i]), i);
    EXPECT_EQ(workspaceVariant(rawValue(allWorkspaceVariants[i])), allWorkspaceVariants[i]);
  }
  const auto& playground = WorkspacePlaygroundHost::descriptor();
  EXPECT_EQ(playground.name, "workspace");
  EXPECT_EQ(playground.window.title, "Workspace \u2014 Design Playground");
  // The same size as the fixture's harness, so the tests lay the root out as the window first
  // shows it.
  EXPECT_EQ(playground.window.contentSize, (ui::Size{1620, 940}));
  EXPECT_EQ(playground.window.minimumSize, (ui::Size{1300, 820}));
}

TEST_F(WorkspaceRootTest, OpensOnTheDeployDesign) {
  expectOn("Vercel \u00B7 Deploy", "1 of 8");
  EXPECT_TRUE(shows("Ctrl+8"));
}

TEST_F(WorkspaceRootTest, DigitsSelectAndOtherKeysAreLeft) {
  struct Case {
    KeyEquivalent key;
    // What h.key() returns. False means that the root left the key alone, so title and counter
    // must match the row before.
    bool handled;
    const char* title;
    const char* counter;
  };
  // The rows share one harness and depend on their order, as each starts from the design the row
  // before left. The right arrow on 8 of 8 wraps to 1 of 8, and the left arrow after it wraps
  // back.
  const Case cases[] = {
      {'3', true, "Vercel \u00B7 CLI", "3 of 8"},
      {'8', true, "Stacked Cards", "8 of 8"},
      {'9', false, "Stacked Cards", "8 of 8"},
      {'0', false, "Stacked Cards", "8 of 8"},
      {'a', false, "Stacked Cards", "8 of 8"},
      {KeyEquivalent::upArrow, false, "Stacked Cards", "8 of 8"},
      {KeyEquivalent::rightArrow, true, "Vercel \u00B7 Deploy", "1 of 8"},
      {KeyEquivalent::leftArrow, true, "Stacked Cards", "8 of 8"},
      {'1', true, "Vercel \u00B7 Deploy", "1 of 8"},
      {'1', true, "Vercel \u00B7 Deploy", "1 of 8"},  // the design already shown: still handled
      {'5', true, "Linear \u00B7 Cycle", "5 of 8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.key(c.key), c.handled) << c.title;
    finish();
    expectOn(c.title, c.counter);
  }
}

TEST_F(WorkspaceRootTest, SwitcherButtonsAndPills) {
  // From the first design, Previous wraps to the eighth, and Next below returns to the first.
  ASSERT_TRUE(h.press("Previous variant (\u2190)"));
  finish();
  expectOn("Stacked Cards", "8 of 8");
  ASSERT_TRUE(h.press("Next variant (\u2192)"));
  finish();
  expectOn("Vercel \u00B7 Deploy", "1 of 8");
  // The pill carries a short label, while the title reads "Linear · Project".
  ASSERT_TRUE(h.press("Project"));
  finish();
  expectOn("Linear \u00B7 Project", "6 of 8");
}

TEST_F(WorkspaceRootTest, TheShownDesignKeepsItsStateAndComesBackAfresh) {
  h.key('4');
  finish();
  // Selecting another workspace turns the button into "Enter workspace", which serves below as the
  // sign that the design still holds its state.
  h.click(h.findText("Reverie").frame().center());
  ASSERT_TRUE(shows("Enter workspace"));
  h.key('4');  // the digit of the design shown: nothing is rebuilt
  finish();
  EXPECT_TRUE(shows("Enter workspace"));
  // The fade to design 5 runs out before 4 is asked for again, so this tests a real return and not
  // a switch reversed half way.
  h.key('5');
  finish();
  h.key('4');
  finish();
  EXPECT_TRUE(shows("Stay in workspace"));  // the inbox starts again on Dava iOS
  EXPECT_FALSE(shows("Enter workspace"));
}

TEST_F(WorkspaceRootTest, AFocusedFieldOfTheDeployDesignKeepsDigitsAndArrows) {
  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  h.click(field.frame().center());
  // Without focus, the keys below would go to the root and change the design.
  ASSERT_TRUE(h.find(ui::test::role::textField).isFocused());
  // Handled by the root, the 3 would open the CLI design and the left arrow would step back from
  // there. Here the field takes both, and its value ends as "3".
  h.type("3");
  h.key(KeyEquivalent::leftArrow);
  finish();
  expectOn("Vercel \u00B7 Deploy", "1 of 8");
  EXPECT_EQ(h.find(ui::test::role::textField).accessibilityValue(), "3");
}

TEST_F(WorkspaceRootTest, ManySwitchesLeaveNothingAnimating) {
  // Steps are 16 ms apart, so many fades overlap. Of the 200 keys 67 go left and 133 right, a net
  // 66 forward, which from 1 of 8 ends on 3 of 8, the terminal.
  for (int i = 0; i < 200; ++i) {
    h.key(i % 3 == 0 ? KeyEquivalent::leftArrow : KeyEquivalent::rightArrow);
    h.advance(16ms);
  }
  // End on a design without animations of its own (the terminal's cursor blinks for ever); the
  // frames after the fade let the host drop the designs that left and forget their animations.
  h.key('7');
  finish();
  h.render(1);
  h.advance(16ms);
  h.render(1);
  h.advance(16ms);
  std::size_t leaving = 0;
  // Sums, over the whole element tree, the children still held while they leave. One stuck design
  // would keep the sum above zero.
  h.host().rootElement()->visit([&](ui::Element& e) { leaving += e.leaving.size(); });
  EXPECT_EQ(leaving, 0u);
  EXPECT_FALSE(h.host().needsFrame());
}

TEST(WorkspaceRoot, StartsOnTheDesignItIsGiven) {
  ui::test::ensureApplication();
  const auto& playground = WorkspacePlaygroundHost::descriptor();
  ui::test::Harness h(playground.makeRoot("linearInbox"), {1620, 940});
  EXPECT_TRUE(h.findText("Linear \u00B7 Inbox").exists());
  EXPECT_TRUE(h.findText("4 of 8").exists());
  // A name that matches no design falls back to the first.
  ui::test::Harness fallback(playground.makeRoot("nope"), {1620, 940});
  EXPECT_TRUE(fallback.findText("1 of 8").exists());
}

}  // namespace
}  // namespace skorvel
