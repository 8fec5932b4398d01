// The deck: moving a card to the front, the per-depth placement, role texts, and a second click
// during the spring that ends on the newer order.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceStackedCardsVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using Ids = std::vector<std::string>;

const Ids kSample{"ws-dava-ios", "ws-galdro", "ws-orbit", "ws-anchor", "ws-reverie", "ws-mosaic"};

TEST(WorkspaceDeck, BringToFrontMovesOneEntry) {
  // Reverie goes from fifth place to first; the four ids before it move back one place, and the
  // one after it stays.
  EXPECT_EQ(bringToFront(kSample, "ws-reverie"), (Ids{"ws-reverie", "ws-dava-ios", "ws-galdro", "ws-orbit", "ws-anchor", "ws-mosaic"}));
  EXPECT_EQ(bringToFront(kSample, "ws-mosaic"), (Ids{"ws-mosaic", "ws-dava-ios", "ws-galdro", "ws-orbit", "ws-anchor", "ws-reverie"}));
  // An id already in front, an unknown id and an empty list all leave the order as it was.
  EXPECT_EQ(bringToFront(kSample, "ws-dava-ios"), kSample);
  EXPECT_EQ(bringToFront(kSample, "ws-gone"), kSample);
  EXPECT_EQ(bringToFront({}, "ws-gone"), Ids{});
}

TEST(WorkspaceDeck, DepthTable) {
  struct Row {
    int depth;
    double translation, scale, opacity, z;
  };
  // Each step down adds 14 to the translation and takes 0.04 off the scale, 0.12 off the opacity
  // and 1 off the z index. Depth 5 breaks the opacity rule: it is 0, not 0.40, so the sixth card
  // is hidden.
  for (const Row& r : {Row{0, 0, 1, 1, 6}, Row{1, 14, 0.96, 0.88, 5}, Row{2, 28, 0.92, 0.76, 4}, Row{3, 42, 0.88, 0.64, 3},
                       Row{4, 56, 0.84, 0.52, 2}, Row{5, 70, 0.80, 0, 1}}) {
    const DeckTransform t = deckTransform(r.depth);
    EXPECT_DOUBLE_EQ(t.translation, r.translation) << r.depth;
    // Scales and opacities such as 0.88 have no exact binary form, hence the tolerance.
    EXPECT_NEAR(t.scale, r.scale, 1e-12) << r.depth;
    EXPECT_NEAR(t.opacity, r.opacity, 1e-12) << r.depth;
    EXPECT_EQ(t.zIndex, r.z) << r.depth;
  }
}

TEST(WorkspaceDeck, RoleTexts) {
  std::vector<std::string> roles;
  for (const auto& w : WorkspacePreviewData::workspaces()) roles.push_back(deckRoleText(w));
  EXPECT_EQ(roles, (Ids{"Owner", "Member \u00B7 Dava Org", "Admin", "Owner", "Admin", "Member \u00B7 Dava Org"}));
}

TEST(WorkspaceDeck, ASecondClickMidSpringEndsOnTheNewOrder) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(WorkspaceStackedCardsVariant{}), {1620, 1400});
  for (const char* text : {"Front:", "1 of 6", "FRONT", "Enter workspace", "24", "17.2K", "Member \u00B7 Dava Org"})
    EXPECT_TRUE(h.findText(text).exists()) << text;

  ASSERT_TRUE(h.press("Reverie"));
  h.advance(100ms);
  // Comes 100 ms after the first press, while the cards still move towards the order with Reverie
  // in front.
  ASSERT_TRUE(h.press("Orbit Labs"));
  // Long enough for the spring to come to rest, which needsFrame() confirms below.
  h.advance(3000ms);
  h.render(1);
  EXPECT_FALSE(h.host().needsFrame());
  EXPECT_TRUE(h.findText("1 of 6").exists());
  // The front card's badge sits in the header row of Orbit Labs, and the strip names it.
  const auto front = h.findText("FRONT").frame();
  // The name can appear more than once, so one match whose vertical centre is within 12 points of
  // the badge is enough.
  bool badgeBesideOrbit = false;
  for (const auto& name : h.findAllText("Orbit Labs"))
    if (std::abs(name.frame().center().y - front.center().y) < 12) badgeBesideOrbit = true;
  EXPECT_TRUE(badgeBesideOrbit);
  // Only the front card has this button, so a second one would mean two fronts.
  EXPECT_EQ(h.findAllText("Enter workspace").size(), 1u);
}

}  // namespace
}  // namespace skorvel
