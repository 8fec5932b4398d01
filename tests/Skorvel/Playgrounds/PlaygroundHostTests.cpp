// The shared host over a two-variant playground: digits and arrows (with wrap-around), a focused
// field that keeps its keys, the switcher, the cross-fade and its fresh design state.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "tests/Skorvel/Playgrounds/TwoVariantPlayground.h"

namespace skorvel::playgrounds::test {
namespace {

using namespace std::chrono_literals;
using ui::KeyEquivalent;

class PlaygroundHostTest : public ::testing::Test {
 protected:
  PlaygroundHostTest() { ui::test::ensureApplication(); }
  // The test framework builds a new fixture for each test, so the chosen design, the tap counts
  // and the field's text do not carry over from one test to the next.
  ui::test::Harness h{ui::View(TwoVariantPlaygroundRoot{}), {1000, 700}};

  bool shows(std::string_view text) { return h.findText(text).exists(); }
  // Longer than the cross-fade, which is about half done at 90 ms, so afterwards only the new
  // design is left to find.
  void finish() { h.advance(400ms); }
};

TEST(PlaygroundVariants, StepsWrapBothWaysAndCount) {
  struct Case {
    std::size_t index;
    int delta;
    std::size_t count;
    std::size_t expected;
  };
  // The index is unsigned and the step signed, so going back from 0 has to wrap: 0 - 1 of 12 gives
  // 11. One design steps to itself, and a count of 0 gives 0 instead of dividing by it.
  for (const Case& c : {Case{0, 1, 12, 1}, Case{11, 1, 12, 0}, Case{0, -1, 12, 11}, Case{5, -1, 12, 4},
                        Case{1, 1, 2, 0}, Case{0, -1, 2, 1}, Case{0, 1, 1, 0}, Case{3, 1, 0, 0}}) {
    EXPECT_EQ(steppedVariantIndex(c.index, c.delta, c.count), c.expected)
        << c.index << " + " << c.delta << " of " << c.count;
  }
  // Indices count from 0 and the text from 1, so 4 reads as "5". No index, or one past the end
  // such as 12 of 12, reads as "0".
  EXPECT_EQ(variantCounterText(4, 12), "5 of 12");
  EXPECT_EQ(variantCounterText(std::nullopt, 12), "0 of 12");
  EXPECT_EQ(variantCounterText(12, 12), "0 of 12");
  EXPECT_EQ(variantDigit(0), '1');
  EXPECT_EQ(variantDigit(9), '0');
  EXPECT_EQ(variantDigit(10), std::nullopt);
  // The hints name only the digits that select: "0" for the tenth, nothing past it.
  EXPECT_EQ(variantKeyHint(0), "Ctrl+1");
  EXPECT_EQ(variantKeyHint(9), "Ctrl+0");
  EXPECT_EQ(variantKeyHint(10), "");
  EXPECT_EQ(variantKeyHint(11), "");
  EXPECT_EQ(variantIndex(testVariants(), "beta"), 1u);
  EXPECT_EQ(variantIndex(testVariants(), "Beta"), std::nullopt);  // raw values are case-sensitive
}

TEST(PlaygroundVariants, KeysSelectStepAndIgnoreTheRest) {
  std::vector<std::string> calls;
  // The callbacks only record what they are asked, so the order and the arguments of the calls can
  // be compared in one go.
  PlaygroundKeys keys{.count = 10,
                      .select = [&](std::size_t i) { calls.push_back("select " + std::to_string(i)); },
                      .step = [&](int d) { calls.push_back("step " + std::to_string(d)); }};
  auto press = [&](KeyEquivalent key, ui::KeyPhase phase = ui::KeyPhase::down,
                   ui::EventModifiers modifiers = ui::EventModifiers::none) {
    // The press reads the keys through a reference, so the later changes to the count and the
    // arrows take effect without building a new helper.
    return handlePlaygroundKey(keys, ui::KeyPress{.key = key, .characters = {}, .modifiers = modifiers, .phase = phase});
  };
  EXPECT_EQ(press('1'), ui::KeyResult::handled);
  EXPECT_EQ(press('0'), ui::KeyResult::handled);  // the tenth
  // A digit works with the command modifier as well as alone: '3' selects index 2 either way.
  EXPECT_EQ(press('3', ui::KeyPhase::down, ui::EventModifiers::command), ui::KeyResult::handled);
  EXPECT_EQ(press(KeyEquivalent::leftArrow), ui::KeyResult::handled);
  // Key repeats count as presses, so a held arrow keeps stepping. The release of a digit, just
  // below, is ignored, so one stroke does not select twice.
  EXPECT_EQ(press(KeyEquivalent::rightArrow, ui::KeyPhase::repeat), ui::KeyResult::handled);
  EXPECT_EQ(press('5', ui::KeyPhase::up), ui::KeyResult::ignored);
  EXPECT_EQ(press(KeyEquivalent::upArrow), ui::KeyResult::ignored);
  EXPECT_EQ(press('a'), ui::KeyResult::ignored);
  EXPECT_EQ(calls, (std::vector<std::string>{"select 0", "select 9", "select 2", "step -1", "step 1"}));

  keys.count = 3;  // digits past the last design select nothing and go on
  calls.clear();
  // With three designs '4' would be index 3 and '0' index 9, both past the end. Ignored keys stay
  // free for other handlers.
  EXPECT_EQ(press('4'), ui::KeyResult::ignored);
  EXPECT_EQ(press('0'), ui::KeyResult::ignored);
  keys.arrows = false;
  EXPECT_EQ(press(KeyEquivalent::rightArrow), ui::KeyResult::ignored);
  EXPECT_TRUE(calls.empty());
}

TEST_F(PlaygroundHostTest, DigitsSelectAndArrowsWrapAround) {
  EXPECT_TRUE(shows("Alpha design"));
  EXPECT_TRUE(shows("1 of 2"));
  EXPECT_TRUE(shows("Test · Alpha"));

  // The result says whether the key was taken, which is why the unused '7' further down must give
  // false.
  EXPECT_TRUE(h.key('2'));
  finish();
  EXPECT_TRUE(shows("Beta design"));
  EXPECT_FALSE(shows("Alpha design"));
  EXPECT_TRUE(shows("2 of 2"));

  EXPECT_TRUE(h.key(KeyEquivalent::rightArrow));  // past the last: the first
  finish();
  EXPECT_TRUE(shows("Alpha design"));
  EXPECT_TRUE(h.key(KeyEquivalent::leftArrow));  // before the first: the last
  finish();
  EXPECT_TRUE(shows("Beta design"));
  EXPECT_TRUE(h.key('1'));
  finish();
  EXPECT_TRUE(shows("Alpha design"));
  EXPECT_FALSE(h.key('7'));  // no seventh design
  finish();
  EXPECT_TRUE(shows("Alpha design"));
}

TEST_F(PlaygroundHostTest, AFocusedTextFieldKeepsDigitsAndArrows) {
  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  h.click(field.frame().center());
  ASSERT_TRUE(field.isFocused());
  h.type("2");
  // Taken by the host, this key would wrap from the first design to the second. The counter still
  // at "1 of 2" shows that the field kept it.
  h.key(KeyEquivalent::leftArrow);
  finish();
  EXPECT_TRUE(shows("Alpha design"));
  EXPECT_TRUE(shows("1 of 2"));
  // The field is looked up again after the frames have passed. Its value shows that the digit was
  // typed into it and not merely dropped.
  EXPECT_EQ(h.find(ui::test::role::textField).accessibilityValue(), "2");
}

// The buttons are found by their labels, arrow sign included. Next wraps from the last design to
// the first just as the arrow key does, and a pill goes straight to its design.
TEST_F(PlaygroundHostTest, SwitcherButtonsAndPillsSwitch) {
  ASSERT_TRUE(h.press("Next variant (\u2192)"));
  finish();
  EXPECT_TRUE(shows("Beta design"));
  ASSERT_TRUE(h.press("Next variant (\u2192)"));
  finish();
  EXPECT_TRUE(shows("Alpha design"));
  ASSERT_TRUE(h.press("Previous variant (\u2190)"));
  finish();
  EXPECT_TRUE(shows("Beta design"));
  ASSERT_TRUE(h.press("Alpha"));
  finish();
  EXPECT_TRUE(shows("Alpha design"));
  EXPECT_TRUE(shows("Ctrl+2"));  // the pills' hints name the command key of this platform
}

TEST_F(PlaygroundHostTest, ASwitchCrossFadesAndStartsTheDesignAfresh) {
  // Leaves a mark in the first design's state, so that coming back to it can show whether that
  // state was kept.
  ASSERT_TRUE(h.press("Tap alpha"));
  ASSERT_TRUE(shows("Alpha taps 1"));

  // Counts, over the whole element tree, the elements that have been removed but are still held to
  // fade out.
  auto fading = [&] {
    std::size_t leaving = 0;
    h.host().rootElement()->visit([&](ui::Element& e) { leaving += e.leaving.size(); });
    return leaving;
  };
  h.key('2');
  h.advance(90ms);  // half-way: the old design is still painted while it fades out
  EXPECT_TRUE(shows("Beta design"));
  // Exactly one element is leaving: the old design goes as a whole, not as many separate parts.
  EXPECT_EQ(fading(), 1u);
  EXPECT_TRUE(h.host().needsFrame());
  finish();
  h.render(1);
  EXPECT_EQ(fading(), 0u);
  EXPECT_FALSE(shows("Alpha design"));

  h.key('1');
  finish();
  // The earlier tap is gone, because the design that faded out took its state with it and a new
  // one was built.
  EXPECT_TRUE(shows("Alpha taps 0"));
}

TEST(PlaygroundHost, StartsOnTheDesignItIsGiven) {
  ui::test::ensureApplication();
  // The initial index counts from 0, so 1 is the second design. No frame is advanced before the
  // checks, so it has to be there from the first layout.
  ui::test::Harness h(ui::View(TwoVariantPlaygroundRoot{.initial = 1}), {1000, 700});
  EXPECT_TRUE(h.findText("Beta design").exists());
  EXPECT_TRUE(h.findText("2 of 2").exists());
}

}  // namespace
}  // namespace skorvel::playgrounds::test
