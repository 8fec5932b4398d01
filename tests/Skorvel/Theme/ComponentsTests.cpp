#include <gtest/gtest.h>

#include <vector>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/ColumnsGivingWay.h"
#include "Skorvel/Components/LoadingOverlayView.h"
#include "Skorvel/Components/NodeTypeBadge.h"
#include "Skorvel/Components/StatusIndicators.h"
#include "Skorvel/Theme/Zolva.h"

namespace ui = platform::ui;
using ui::test::Harness;

namespace {

TEST(StatusDot, RunningTakesTheHaloBox) {
  auto dot = [](skorvel::StatusDot::Status s) {
    return ui::HStack({ui::View(skorvel::StatusDot{s, 8}).fixedSize().accessibilityLabel("dot"), ui::Spacer()});
  };
  Harness running(dot(skorvel::StatusDot::Status::running), {100, 100});
  Harness done(dot(skorvel::StatusDot::Status::completed), {100, 100});
  EXPECT_DOUBLE_EQ(running.findLabel("dot").frame().width, 16);
  EXPECT_DOUBLE_EQ(done.findLabel("dot").frame().width, 8);
  EXPECT_EQ(skorvel::StatusDot::color(skorvel::StatusDot::Status::completed), skorvel::Zolva::Color::nodeSafety);
}

TEST(NodeTypeBadge, LabelsAreShort) {
  for (auto t : {skorvel::NodeTypeColor::agent, skorvel::NodeTypeColor::inference, skorvel::NodeTypeColor::tool,
                 skorvel::NodeTypeColor::safety, skorvel::NodeTypeColor::embedding, skorvel::NodeTypeColor::stage,
                 skorvel::NodeTypeColor::generic})
    EXPECT_LE(skorvel::NodeTypeBadge::label(t).size(), 5u);
  Harness h(ui::View(skorvel::NodeTypeBadge{skorvel::NodeTypeColor::generic}), {80, 30});
  EXPECT_TRUE(h.findText("SPAN").exists());
}

TEST(LoadingOverlay, ClicksPassThroughWhileVisible) {
  int taps = 0;
  ui::View v = ui::ZStack({ui::Button("Beneath", [&] { ++taps; }).frame(300, 200),
                           ui::View(skorvel::LoadingOverlayView{"Loading traces\u2026", true})});
  Harness h(v, {300, 200});
  EXPECT_TRUE(h.findText("Loading traces\u2026").exists());
  h.click({150, 100});
  EXPECT_EQ(taps, 1);
  Harness hidden(ui::View(skorvel::LoadingOverlayView{"Loading traces\u2026", false}), {300, 200});
  EXPECT_FALSE(hidden.findText("Loading traces\u2026").exists());
}

// Whole columns step aside in their order until the rest fit at their minimums, and come back as
// the table widens; a column outside the order always shows, even where it does not fit.
TEST(ColumnsGivingWay, ColumnsStepAsideInOrderUntilTheRestFit) {
  constexpr double minimums[] = {50, 30, 20};
  constexpr std::size_t order[] = {1, 0};
  const skorvel::ColumnsGivingWay columns{minimums, order, 10, 5};
  struct Case {
    double width;
    std::vector<bool> shown;
  };
  for (const Case& c : {Case{500, {true, true, true}}, Case{135, {true, true, true}}, Case{134, {true, false, true}},
                        Case{95, {true, false, true}}, Case{94, {false, false, true}}, Case{10, {false, false, true}}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(columns.shownIn(c.width), c.shown);
  }
  EXPECT_DOUBLE_EQ(columns.neededFor({false, false, true}), 35);
}

}  // namespace

#include <cstdlib>

#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Skorvel/Theme/ZolvaButtonStyles.h"
#include "Skorvel/Theme/ZolvaSurfaceModifiers.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace {

// Pictures of cards, wells and buttons in each look, for people to look at.
TEST(Snapshots, SurfacesInEachTheme) {
  if (!std::getenv("SKORVEL_UI_PNG_DIR")) GTEST_SKIP() << "set SKORVEL_UI_PNG_DIR to write pictures";
  platform::services::UserDefaults d(std::make_unique<platform::services::InMemoryDefaultsStore>());
  skorvel::ZolvaThemeManager theme(d);
  for (int i = 0; i < 3; ++i) {
    const auto& p = theme.palette();
    ui::View v = ui::HStack(ui::VAlign::center, 24,
                            {skorvel::zolvaGlass(ui::Text("Card").foreground(p.text).fixedSize().padding(30), 6),
                             skorvel::neumorphicWell(ui::Text("Well").foreground(p.text).fixedSize().padding(30), 6),
                             ui::Button("Primary", [] {}).buttonStyle(skorvel::ZolvaPrimaryButtonStyle{}),
                             ui::Button("Secondary", [] {}).buttonStyle(skorvel::ZolvaSecondaryButtonStyle{}),
                             ui::View(skorvel::NodeTypeBadge{skorvel::NodeTypeColor::tool}),
                             ui::View(skorvel::StatusDot{skorvel::StatusDot::Status::running, 8})})
                     .padding(40)
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                     .background(p.bg)
                     .environment(theme);
    Harness h(v, {760, 200});
    EXPECT_FALSE(h.writePng("surfaces-" + std::string(skorvel::persistedText(theme.mode())) + ".png", 1).empty());
    theme.cycle();
  }
}

}  // namespace
