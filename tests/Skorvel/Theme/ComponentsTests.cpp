#include <gtest/gtest.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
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

}  // namespace
