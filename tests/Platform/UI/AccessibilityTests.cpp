// What the test API reports for accessibility: labels, values, hidden views and combined
// elements that speak for their children as one.
#include <gtest/gtest.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Found;
using platform::ui::test::Harness;

namespace {

View chip() {
  return HStack(6, {Image("checkmark.circle.fill").accessibilityHidden(), Text("Healthy"), Text("12 ms")}).accessibilityCombine();
}

TEST(Accessibility, CombinedElementReportsItsChildrenAsOne) {
  Harness h(VStack({chip(), Text("outside")}), {400, 200});
  Found f = h.findLabel("Healthy, 12 ms");
  ASSERT_TRUE(f.exists());
  EXPECT_EQ(f.accessibilityLabel(), "Healthy, 12 ms");
  EXPECT_EQ(f.text(), "Healthy 12 ms");
  // Found through a text inside it, the element answers with the combined label too.
  EXPECT_EQ(h.findText("Healthy").accessibilityLabel(), std::nullopt);
  EXPECT_FALSE(h.findLabel("Healthy").exists());
}

struct LabelCase {
  const char* name;
  View view;
  std::optional<std::string> expected;
};

TEST(Accessibility, CombinedLabelsTable) {
  const LabelCase cases[] = {
      {"explicit label wins", HStack({Text("a"), Text("b")}).accessibilityCombine().accessibilityLabel("Both"), "Both"},
      {"child labels before texts", HStack({Text("x").accessibilityLabel("Ex"), Text("y")}).accessibilityCombine(), "Ex, y"},
      {"hidden children are silent", HStack({Text("p").accessibilityHidden(), Text("q")}).accessibilityCombine(), "q"},
      {"nested combine counts once", HStack({HStack({Text("1"), Text("2")}).accessibilityCombine(), Text("3")}).accessibilityCombine(),
       "1, 2, 3"},
      // A symbol never reads its name: a decorative one says nothing, one with a meaning says it.
      {"decorative symbols are silent", HStack({Image("clock"), Text("Timeline")}).accessibilityCombine(), "Timeline"},
      {"symbols say their meaning", HStack({Image("xmark"), Text("Alpha")}).accessibilityCombine(), "Close, Alpha"},
      {"nothing to say", HStack({Rectangle().frame(4, 4)}).accessibilityCombine(), std::nullopt},
  };
  for (const auto& c : cases) {
    Harness h(VStack({c.view.accessibilityIdentifier("probe")}), {400, 100});
    Found probe;
    h.host().rootElement()->visit([&](Element& e) {
      if (auto* a = e.node->accessibility(); a && a->identifier == std::optional<std::string>("probe")) probe = Found(&e);
    });
    ASSERT_TRUE(probe.exists()) << c.name;
    EXPECT_EQ(probe.accessibilityLabel(), c.expected) << c.name;
    if (c.expected) {
      EXPECT_TRUE(h.findLabel(*c.expected).exists()) << c.name;
    }
  }
}

// A page named for screen readers: as a group its texts stay elements of their own; as a label
// the name would speak for all of them, and they would be read no more.
TEST(Accessibility, AGroupLabelNamesTheGroupAndLeavesItsElementsTheirOwn) {
  struct Case {
    bool group;
    std::vector<std::string> read;
  };
  for (const Case& c : {Case{true, {"Clusters", "Segments"}}, Case{false, {"Workspace"}}}) {
    View page = VStack({Text("Clusters"), Text("Segments")});
    Harness h(c.group ? page.accessibilityGroupLabel("Workspace") : page.accessibilityLabel("Workspace"), {400, 200});
    EXPECT_TRUE(h.findLabel("Workspace").exists()) << c.group;
    std::vector<std::string> read;
    for (const VisibleText& t : visibleTexts(h.host())) read.push_back(t.text);
    EXPECT_EQ(read, c.read) << c.group;
    EXPECT_EQ(h.findLabel("Clusters").exists(), false);
    EXPECT_EQ(h.findText("Clusters").accessibilityLabel(), std::nullopt) << c.group;
  }
  // Inside a combined element, a group says what it holds.
  Harness combined(HStack({VStack({Text("a"), Text("b")}).accessibilityGroupLabel("Pair"), Text("c")}).accessibilityCombine(),
                   {400, 100});
  EXPECT_TRUE(combined.findLabel("a, b, c").exists());
}

TEST(Accessibility, CombinedValuesJoinTheChildrens) {
  bool on = true;
  double level = 0.5;
  Harness h(HStack({Toggle("Live", Binding<bool>::constant(on)), Slider(Binding<double>::constant(level))}).accessibilityCombine(),
            {400, 100});
  Found f = h.findLabel("Live");
  ASSERT_TRUE(f.exists());
  EXPECT_EQ(f.accessibilityValue(), "1, 0.5");
}

}  // namespace
