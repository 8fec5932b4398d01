// The orbital map: orbit positions and disc sizes, the rings-only map, and a click that moves the
// inspector and its action.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceConstellationVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

TEST(WorkspaceConstellation, OrbitPositionsInAThousandBySixHundred) {
  const ui::Point c{420, 300};
  const double r = 0.32 * 600;
  struct Case {
    std::size_t index;
    WorkspaceTier tier;
    double x, y;
  };
  for (const Case& k : {Case{0, WorkspaceTier::enterprise, 420, 48}, Case{1, WorkspaceTier::pro, 602.60, 240.67},
                        Case{2, WorkspaceTier::free, 550.49, 479.60}}) {
    const ui::Point p = orbitPosition(k.index, 5, k.tier, c, r);
    EXPECT_NEAR(p.x, k.x, 0.01) << k.index;
    EXPECT_NEAR(p.y, k.y, 0.01) << k.index;
  }
  // A lone orbiter sits straight above; a count of zero divides by one.
  EXPECT_NEAR(orbitPosition(0, 1, WorkspaceTier::pro, c, r).y, 108, 1e-9);
  EXPECT_NEAR(orbitPosition(0, 0, WorkspaceTier::pro, c, r).x, 420, 1e-9);
}

TEST(WorkspaceConstellation, DiscDiameters) {
  const std::pair<std::int64_t, double> cases[] = {{0, 38}, {50, 49}, {96, 59.12}, {100, 60}, {142, 60}};
  for (const auto& [members, d] : cases) EXPECT_NEAR(orbitDiameter(members), d, 1e-9) << members;
}

TEST(WorkspaceConstellation, ClickingADiscMovesTheInspector) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(WorkspaceConstellationVariant{}), {1620, 940});
  EXPECT_TRUE(h.findText("\u00B7 6 workspaces in your account").exists());
  EXPECT_TRUE(h.findText("Stay").exists());
  EXPECT_TRUE(h.findText("CURRENT").exists());
  EXPECT_EQ(WorkspaceConstellationVariant::orbiters().size(), 5u);

  ASSERT_TRUE(h.press("Mosaic"));
  h.advance(std::chrono::milliseconds(600));
  for (const char* text : {"Enter", "142", "38", "28.0M", "mosaic.skorvel.app", "Created 3 yr ago"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_FALSE(h.findText("Stay").exists());

  ASSERT_TRUE(h.press("Dava iOS"));
  h.advance(std::chrono::milliseconds(600));
  EXPECT_TRUE(h.findText("Stay").exists());
}

TEST(WorkspaceConstellation, TheCentreNodeSaysWhatItShows) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(WorkspaceConstellationVariant{}), {1620, 940});
  const auto centre = h.findLabel("Dava iOS");
  ASSERT_TRUE(centre.exists());
  EXPECT_EQ(centre.accessibilityValue(), "CURRENT");  // the badge under the name
}

TEST(WorkspaceConstellation, HoverLeavesNoGlowBehind) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(WorkspaceConstellationVariant{}), {1620, 940});
  ASSERT_TRUE(h.hover("Orbit Labs"));
  h.advance(std::chrono::milliseconds(600));
  h.unhover();
  h.advance(std::chrono::milliseconds(600));
  h.render(1);
  EXPECT_FALSE(h.host().needsFrame());
}

}  // namespace
}  // namespace skorvel
