// The brand pieces, the backdrops and the flux and observatory designs.
#include <gtest/gtest.h>

#include <cmath>

#include "LoginFixture.h"
#include "Platform/UI/Effects/Effects.h"
#include "Skorvel/Pages/Login/OnboardingBrand.h"
#include "Skorvel/Pages/Login/OnboardingComponents.h"
#include "Skorvel/Pages/Login/OnboardingFlowV2View.h"
#include "Skorvel/Pages/Login/OnboardingFlowView.h"
#include "Skorvel/Pages/Login/ShaderBackdrops.h"
#include "Skorvel/Pages/Login/Steps/FluxSteps.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace ui = platform::ui;
using namespace skorvel;
using namespace skorvel::onboarding;
using logintest::Fixture;

namespace {

// Two digits is a minimum width, not a limit: 7 is padded to 07 while 123 keeps its three digits.
TEST(Brand, StepCodesKeepTwoDigitsAtLeast) {
  EXPECT_EQ(stepCode(0), "T-00");
  EXPECT_EQ(stepCode(7), "T-07");
  EXPECT_EQ(stepCode(123), "T-123");
  Fixture f;
  auto h = f.harness(ui::View(StepBadge{1, "identify"}), {300, 60});
  EXPECT_TRUE(h->findText("T-01").exists());
  EXPECT_TRUE(h->findText("IDENTIFY").exists());
}

TEST(Brand, LogomarkStroke) {
  // The stroke is not simply proportional. A quarter of the size-40 stroke would be 0.8, yet size
  // 10 gets 1.25, so small marks keep a relatively heavier line.
  EXPECT_DOUBLE_EQ(logomarkStrokeWidth(10), 1.25);
  EXPECT_DOUBLE_EQ(logomarkStrokeWidth(40), 3.2);
  Fixture f;
  auto h = f.harness(ui::View(ZolvaLogomark{40, false}), {100, 100});
  // The mark is wider than it is tall: 28.8 is 0.72 of the size 40 passed in.
  EXPECT_NEAR(h->host().rootElement()->frame.height, 28.8, 1e-9);
}

TEST(Brand, RailRows) {
  const std::vector<std::string> titles{"Welcome", "Identify", "Workspace", "Ready"};
  Fixture f;
  {
    // The total decides how many rows are drawn, not the titles: with a total of 0 the rail stays
    // empty although four titles are given.
    auto h = f.harness(ui::View(OnboardingRail{0, 0, titles}), {300, 300});
    EXPECT_TRUE(h->allTexts().empty());
  }
  // Both values lie just outside the valid rows 0 to 3. With -1 every row is still ahead, with 4
  // every row is behind, and the rail must draw all four either way.
  for (int current : {-1, 4}) {
    auto h = f.harness(ui::View(OnboardingRail{current, 4, titles}), {300, 300});
    EXPECT_TRUE(h->findText("T-00").exists());  // the first row is T-00
    EXPECT_TRUE(h->findText("Ready").exists());
    // No current row: nothing carries the current row's glowing 8-point dot.
    EXPECT_TRUE(logintest::framesOfHeight(h->host().rootElement(), 8).empty()) << current;
    // Every row done (current = total) shows four 6-point dots, none when all are upcoming.
    EXPECT_EQ(logintest::framesOfHeight(h->host().rootElement(), 6).size(), current == 4 ? 4u : 0u);
  }
}

TEST(Brand, KeyHintWithoutKeysShowsTheLabel) {
  Fixture f;
  auto h = f.harness(ui::View(KeyHint{{}, "Back"}), {200, 40});
  EXPECT_EQ(h->allTexts(), std::vector<std::string>{"Back"});
}

// The label depends on style and time together. Orbit reads compose at 0, plan at 3, stream at 10
// and compose again at 12.5, so the stages wrap round. Lattice starts on layer.1, has moved to
// layer.2 by 0.5 and is back on layer.1 at 4.6. A time just below zero, -0.3, must give the same
// label as 0 and not index before the first stage.
TEST(Backdrops, StageTable) {
  const auto& stages = observatoryAgentStages();
  struct Case {
    OrbitStyle style;
    double t;
    const char* label;
  };
  const Case cases[] = {
      {OrbitStyle::orbit, 0, "compose"},         {OrbitStyle::constellation, 0, "compose"},
      {OrbitStyle::lattice, 0, "layer.1"},       {OrbitStyle::depthField, 0, "track.0"},
      {OrbitStyle::circuitBoard, 0, "pad.0"},    {OrbitStyle::orbit, -0.3, "compose"},
      {OrbitStyle::lattice, -0.3, "layer.1"},    {OrbitStyle::depthField, -0.3, "track.0"},
      {OrbitStyle::circuitBoard, -0.3, "pad.0"}, {OrbitStyle::orbit, 3, "plan"},
      {OrbitStyle::orbit, 10, "stream"},         {OrbitStyle::orbit, 12.5, "compose"},
      {OrbitStyle::lattice, 4.6, "layer.1"},     {OrbitStyle::lattice, 0.5, "layer.2"},
      {OrbitStyle::depthField, 8.5, "track.0"},  {OrbitStyle::circuitBoard, 13, "pad.0"},
  };
  // All the cases share this one check, so the style and time are printed to tell which one
  // failed.
  for (const auto& c : cases) EXPECT_EQ(stageLabel(c.style, c.t, stages), c.label) << rawValue(c.style) << " " << c.t;
  EXPECT_EQ(stageLabel(OrbitStyle::orbit, 5, {}), "");  // no stages: no label, no division by zero
}

TEST(Backdrops, StylesByRawValue) {
  EXPECT_EQ(orbitStyle("depthField"), OrbitStyle::depthField);
  // The match is exact: a change of case, an added space or an empty text gives no style instead
  // of a fallback.
  for (const char* text : {"depthfield", "depth Field", "", "DepthField"}) EXPECT_FALSE(orbitStyle(text)) << text;
  EXPECT_EQ(shaderName(OrbitStyle::circuitBoard), "onboardingCircuitBoard");
  EXPECT_EQ(captionWord(OrbitStyle::lattice), "forward pass");
}

TEST(Backdrops, APanelPassesItsOwnSize) {
  // Starts from an empty cache, so a picture left by an earlier test cannot supply the hit counted
  // below.
  ui::effects::clearCaches();
  Fixture f;
  auto h = f.harness(ui::View(OrbitPanel{OrbitStyle::orbit, 0, observatoryAgentStages()}).frame(600, 200), {600, 200});
  h->render(1);
  // The picture the panel drew is the cached one for (600, 200) at its time.
  const auto before = ui::effects::cacheStats();
  // The lookup only finds the panel's picture if the shader name, size, colour and arguments all
  // agree with what the panel used. The size appears twice, as the picture's size and as the
  // shader's first argument; a panel passing some other size would turn the expected hit into a
  // miss.
  const std::vector<ui::effects::Argument> args{ui::effects::Float2{600, 200}, 0.0f};
  ui::effects::filled("onboardingOrbit", {600, 200}, colorFromHex(0x08090A).toQColor(), args, 1);
  const auto after = ui::effects::cacheStats();
  EXPECT_EQ(after.hits, before.hits + 1);
  EXPECT_TRUE(h->findText("agent graph \u00b7").exists());
  EXPECT_TRUE(h->findText("compose").exists());
}

TEST(Flux, TickerReadings) {
  // The reading starts at the middle of its range: (2000 + 3900) / 2 is 2950.
  EXPECT_EQ(tickerReading(0), 2950);
  // Samples about 740 seconds in uneven steps of 0.37, so the readings do not all fall on whole
  // seconds. ASSERT stops at the first value out of range instead of reporting up to 2000 of them.
  for (int i = 0; i < 2000; ++i) {
    const long long r = tickerReading(i * 0.37);
    ASSERT_GE(r, 2000);
    ASSERT_LE(r, 3900);
  }
}

// The fixture is declared before the harness and so outlives it; the view's environment and the
// clock callback both refer back to the fixture.
struct Design {
  Fixture f;
  std::shared_ptr<OnboardingUIState> state = std::make_shared<OnboardingUIState>();
  std::unique_ptr<ui::test::Harness> h;
  explicit Design(ui::View v) { h = f.harness(std::move(v), {1040, 680}); }
};

TEST(Flux, WalksTheStepsAndIgnoresReturn) {
  auto state = std::make_shared<OnboardingUIState>();
  Design d(ui::View(OnboardingFlowView{state}));
  auto& h = *d.h;
  h.advanceSeconds(0.5);
  EXPECT_TRUE(h.findText("2950").exists());
  EXPECT_TRUE(h.findText("T-00").exists());
  // Neither Return nor Command-comma may move the flow; the step is read from the state, so a
  // transition on screen cannot hide a change.
  h.key(ui::KeyEquivalent(ui::KeyEquivalent::returnKey));
  h.key(ui::KeyEquivalent(','), ui::EventModifiers::command, ",");
  EXPECT_EQ(state->step.peek(), OnboardingStep::welcome);
  ASSERT_TRUE(h.press("I have an account"));
  h.advanceSeconds(1);
  EXPECT_TRUE(h.findText("Who's coming in?").exists());
  // The result of press is deliberately left unchecked, since the button may refuse it; the
  // unchanged step is what counts.
  h.press("Continue");
  EXPECT_EQ(state->step.peek(), OnboardingStep::identify);  // no at sign yet
  // A lone at sign is enough here: Continue looks for the sign, not for a well-formed address.
  // settle() then lets the button see the new text before it is pressed.
  state->email.set("@");
  h.settle();
  ASSERT_TRUE(h.press("Continue"));
  EXPECT_EQ(state->step.peek(), OnboardingStep::workspace);
  h.key(ui::KeyEquivalent(ui::KeyEquivalent::escape));
  EXPECT_EQ(state->step.peek(), OnboardingStep::identify);
}

TEST(Flux, ReadyRowsTickOnTheirSchedule) {
  auto state = std::make_shared<OnboardingUIState>();
  // Set before the view is built, so the flow opens on the ready step and the row schedule counts
  // from the start of the harness.
  state->step.set(OnboardingStep::ready);
  Design d(ui::View(OnboardingFlowView{state}));
  auto& h = *d.h;
  auto flags = [&] { return state->readyChecks.peek(); };
  // The clock stands at 0.34, 0.36 and then 0.81, which pins the first tick between the first two
  // readings and the second tick before the third. After Back it reaches 1.31, by which time the
  // last row must have ticked too.
  h.advanceSeconds(0.34);
  EXPECT_EQ(flags(), (std::array<bool, 3>{false, false, false}));
  h.advanceSeconds(0.02);
  EXPECT_EQ(flags(), (std::array<bool, 3>{true, false, false}));
  h.advanceSeconds(0.45);
  EXPECT_EQ(flags(), (std::array<bool, 3>{true, true, false}));
  ASSERT_TRUE(h.press("Back"));  // leaving early does not stop the last tick
  h.advanceSeconds(0.5);
  EXPECT_EQ(flags(), (std::array<bool, 3>{true, true, true}));
}

TEST(Flux, TimelineTicksLeaveTheCardAlone) {
  auto state = std::make_shared<OnboardingUIState>();
  state->step.set(OnboardingStep::workspace);
  Design d(ui::View(OnboardingFlowView{state}));
  auto& h = *d.h;
  // Gives the card time to finish appearing, so that a later difference in its frame could only
  // come from the backdrop.
  h.advanceSeconds(1);
  ui::Element* card = h.findText("Name this workspace.").element();
  ASSERT_NE(card, nullptr);
  const ui::Rect before = h.findText("Name this workspace.").frame();
  h.advanceSeconds(1);  // 60 frames of the backdrop
  EXPECT_EQ(h.findText("Name this workspace.").element(), card);  // the same element, not rebuilt
  EXPECT_EQ(h.findText("Name this workspace.").frame(), before);
}

TEST(Observatory, CounterStepsAndHero) {
  // The step index counts from 0 and the display from 1, so 3 is the last of four.
  EXPECT_EQ(observatoryCounter(0), "01 / 04");
  EXPECT_EQ(observatoryCounter(3), "04 / 04");
  auto state = std::make_shared<OnboardingUIState>();
  Design d(ui::View(OnboardingFlowV2View{state, OrbitStyle::depthField}));
  auto& h = *d.h;
  h.advanceSeconds(0.5);
  EXPECT_TRUE(h.findText("01 / 04").exists());
  EXPECT_TRUE(h.findText("signal in noise \u00b7").exists());
  EXPECT_TRUE(h.findText("track.0").exists());
  h.key(ui::KeyEquivalent(ui::KeyEquivalent::returnKey));
  EXPECT_EQ(state->step.peek(), OnboardingStep::welcome);
  ASSERT_TRUE(h.press("Get started"));
  h.advanceSeconds(1);
  EXPECT_TRUE(h.findText("02 / 04").exists());
  // The e-mail is still empty, so Continue must leave the step alone.
  h.press("Continue");
  EXPECT_EQ(state->step.peek(), OnboardingStep::identify);
  h.key(ui::KeyEquivalent(ui::KeyEquivalent::escape));
  EXPECT_EQ(state->step.peek(), OnboardingStep::welcome);
}

TEST(Observatory, WorkspaceAndReady) {
  auto state = std::make_shared<OnboardingUIState>();
  state->step.set(OnboardingStep::workspace);
  Design d(ui::View(OnboardingFlowV2View{state, OrbitStyle::orbit}));
  auto& h = *d.h;
  h.advanceSeconds(0.5);
  h.press("Create workspace");
  EXPECT_EQ(state->step.peek(), OnboardingStep::workspace);
  // Two spaces pass where the empty name did not: the name is not trimmed before its length is
  // judged. The address below shows the same, each space having become a hyphen.
  state->workspaceName.set("  ");
  h.settle();
  ASSERT_TRUE(h.press("Create workspace"));
  EXPECT_EQ(state->step.peek(), OnboardingStep::ready);
  // Long enough for all three ready rows to tick.
  h.advanceSeconds(1.3);
  EXPECT_EQ(state->readyChecks.peek(), (std::array<bool, 3>{true, true, true}));
  EXPECT_TRUE(h.findText(std::string("app.zolva.dev/ws/--")).exists());
}

TEST(Components, EmptyPillPickerDrawsItsTrackOnly) {
  Fixture f;
  // The selection 0 matches no pill because the list is empty; the picker must cope with that and
  // still keep its 6-point height.
  ui::Binding<int> sel = ui::Binding<int>::constant(0);
  auto h = f.harness(ui::View(LinearPillPicker<int>{{}, sel}), {200, 60});
  EXPECT_TRUE(h->allTexts().empty());
  EXPECT_NEAR(h->host().rootElement()->frame.height, 6, 1e-6);
}

TEST(Components, DividerShowsItsLabelInCapitals) {
  Fixture f;
  auto h = f.harness(ui::View(LinearLabeledDivider{"or"}), {300, 30});
  EXPECT_TRUE(h->findText("OR").exists());
}

}  // namespace
