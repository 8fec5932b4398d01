/*
 * Drives the fleet onboarding view through a test harness and checks its layout, its keys, the
 * rules behind its buttons and the timing of its last step. Each test builds a Flow, whose view
 * shares one OnboardingUIState with the test: the test sets a step or types into a field, then
 * reads the outcome from that state or from the screen. What the view asks of its host, a browser
 * sign-in or a launch, is only recorded, so no sign-in runs and the step stays put after one is
 * requested. Changes on screen take harness time, so a test advances or settles the harness before
 * looking for text.
 */
#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "Skorvel/Pages/Login/FleetKit.h"
#include "Skorvel/Pages/Login/FleetSteps.h"
#include "Skorvel/Pages/Login/OnboardingFlowFleetView.h"

namespace ui = platform::ui;
using namespace skorvel;
using logintest::Fixture;

namespace {

struct Recorded {
  std::vector<DesktopAuthRequest> signIns;
  int launches = 0;
};

// The callbacks hold `this`, so a Flow has to stay where it was built. The harness is declared
// last and is destroyed first, while the state, the records and the fixture it refers to are still
// alive.
struct Flow {
  Fixture f;
  std::shared_ptr<OnboardingUIState> state = std::make_shared<OnboardingUIState>();
  Recorded rec;
  std::unique_ptr<ui::test::Harness> h;

  // Preview, busy and error are fixed when the view is built; a test that needs another
  // combination builds another Flow.
  explicit Flow(ui::Size size = {1040, 680}, bool preview = false, bool busy = false,
                std::optional<std::string> error = std::nullopt, bool reduceMotion = false) {
    ui::EnvironmentValues env;
    env.reduceMotion = reduceMotion;
    h = f.harness(view(preview, busy, error), size, env);
  }
  ui::View view(bool preview, bool busy, std::optional<std::string> error) {
    return ui::View(OnboardingFlowFleetView{.ui = state,
                                            .previewMode = preview,
                                            .isBrowserAuthInProgress = busy,
                                            .authErrorMessage = std::move(error),
                                            .onBrowserSignIn = [this](DesktopAuthRequest r) { rec.signIns.push_back(r); },
                                            .onLaunchCockpit = [this] { ++rec.launches; }});
  }
  // Writes the step directly, passing over the buttons and their conditions, then waits a second
  // so the previous step has left the screen before anything is searched for.
  void show(OnboardingStep step) {
    state->step.set(step);
    h->advanceSeconds(1);
  }
  // The click gives the field focus so the typed text reaches it. The field must already be on
  // screen, so show() its step first.
  void type(std::string_view fieldLabel, std::string_view text) {
    h->click(h->findLabel(fieldLabel).frame().center());
    h->type(text);
  }
};

TEST(FleetFlow, FrameAndCounterAtBothSizes) {
  // The first size is the smallest the view lays out at, the second is well above it; the same
  // column must fit both.
  for (ui::Size size : {ui::Size{720, 640}, ui::Size{1440, 900}}) {
    Flow flow(size);
    auto& h = *flow.h;
    h.advanceSeconds(1);
    EXPECT_TRUE(h.findText("Zolva").exists());
    EXPECT_EQ(h.findAllText("01").size(), 2u);  // the counter and the step header
    EXPECT_TRUE(h.findText("/").exists());
    EXPECT_TRUE(h.findText("04").exists());
    EXPECT_TRUE(h.findLabel("Step 1 of 4").exists());
    const ui::Rect title = h.findText("Observe what\nyour agent does.").frame();
    const ui::Rect header = h.findText("WELCOME").frame();
    // The column is 440 wide and centred, so its left edge is at 140 in the 720 window and at 500
    // in the 1440 one.
    EXPECT_NEAR(title.x, (size.width - 440) / 2, 1) << size.width;
    EXPECT_GT(title.height, 60);  // two full lines
    EXPECT_LT(header.y, title.y);
    EXPECT_LT(h.findText("Zolva").frame().maxY(), 60);
    const ui::Rect legal = h.findText("By continuing you agree to Zolva's Terms and Privacy Policy.").frame();
    // The legal line ends 20 points above the bottom edge: at 620 and at 880.
    EXPECT_NEAR(legal.maxY(), size.height - 20, 2);
    for (const char* bullet : {"Spans travel end-to-end. Nothing summarized.",
                               "Any OTLP exporter works \u2014 no rewrite required.",
                               "Stays on this computer. Keys, traces, everything."})
      EXPECT_TRUE(h.findText(bullet).exists()) << bullet;
  }
}

TEST(FleetFlow, NeverSmallerThanItsMinimum) {
  Flow flow({500, 400});
  flow.h->advanceSeconds(1);
  const ui::Rect legal = flow.h->findText("By continuing you agree to Zolva's Terms and Privacy Policy.").frame();
  const ui::Rect brand = flow.h->findText("Zolva").frame();
  // With a 20-point margin at top and bottom, a height of 640 leaves 600 between the two; the 400
  // on offer would leave only 360. The distance is compared rather than the positions, as a view
  // larger than its window may be shifted.
  EXPECT_NEAR(legal.maxY() - brand.y, 640 - 40, 4);  // laid out at 720 by 640 whatever it is offered
}

TEST(FleetFlow, DotsOnTheWorkspaceStep) {
  Flow flow;
  flow.show(OnboardingStep::workspace);
  // The dots are found by their height of 4, which the current one shares; only its width differs,
  // 16 against 5. Workspace is the third step, hence index 2.
  auto dots = logintest::framesOfHeight(flow.h->host().rootElement(), 4);
  ASSERT_EQ(dots.size(), 4u) << flow.h->dump();
  EXPECT_DOUBLE_EQ(dots[0].width, 5);
  EXPECT_DOUBLE_EQ(dots[1].width, 5);
  EXPECT_DOUBLE_EQ(dots[2].width, 16);
  EXPECT_DOUBLE_EQ(dots[3].width, 5);
  EXPECT_EQ(flow.h->findAllText("03").size(), 2u);
}

TEST(FleetFlow, EscapeGoesBackExceptOnWelcome) {
  Flow flow;
  auto& h = *flow.h;
  const std::pair<OnboardingStep, OnboardingStep> cases[] = {
      {OnboardingStep::welcome, OnboardingStep::welcome},
      {OnboardingStep::identify, OnboardingStep::welcome},
      {OnboardingStep::workspace, OnboardingStep::identify},
      {OnboardingStep::ready, OnboardingStep::workspace},
  };
  for (auto [from, to] : cases) {
    // Each case sets its own starting step, so sharing one Flow does not let one result feed the
    // next.
    flow.show(from);
    h.key(ui::KeyEquivalent(ui::KeyEquivalent::escape));
    EXPECT_EQ(flow.state->step.peek(), to) << rawValue(from);
  }
}

TEST(FleetFlow, StepShortcutsOnlyInPreviewMode) {
  {
    // Preview mode is off by default, as at the real gate, where Command-3 must not skip the
    // sign-in.
    Flow gate;
    gate.h->key(ui::KeyEquivalent('3'), ui::EventModifiers::command, "3");
    EXPECT_EQ(gate.state->step.peek(), OnboardingStep::welcome);
  }
  Flow preview({1040, 680}, true);
  preview.h->key(ui::KeyEquivalent('3'), ui::EventModifiers::command, "3");
  EXPECT_EQ(preview.state->step.peek(), OnboardingStep::workspace);
  preview.h->advanceSeconds(1);
  EXPECT_TRUE(preview.h->findText("Name your workspace.").exists());
  // Pressing the shortcut of the step already shown must leave it there.
  preview.h->key(ui::KeyEquivalent('3'), ui::EventModifiers::command, "3");
  EXPECT_EQ(preview.state->step.peek(), OnboardingStep::workspace);
  preview.h->key(ui::KeyEquivalent('4'), ui::EventModifiers::command, "4");
  EXPECT_EQ(preview.state->step.peek(), OnboardingStep::ready);
}

TEST(FleetFlow, ColumnFadesInUnlessMotionIsReduced) {
  Flow moving;
  // Settles without advancing the clock, which catches the fade near its start; 0.6 seconds later
  // it must be complete.
  moving.h->settle();
  EXPECT_LT(moving.h->findText("Get started").opacity(), 0.5);
  moving.h->advanceSeconds(0.6);
  EXPECT_NEAR(moving.h->findText("Get started").opacity(), 1, 1e-6);

  Flow still({1040, 680}, false, false, std::nullopt, true);
  still.h->settle();
  EXPECT_NEAR(still.h->findText("Get started").opacity(), 1, 1e-6);
  // No time is advanced after this press, so the next step has to be there at full opacity at
  // once.
  still.h->press("Get started");
  // The step body is swapped at once: nothing of the welcome step lingers.
  EXPECT_TRUE(still.h->findText("Sign in.").exists());
  EXPECT_NEAR(still.h->findText("Sign in.").opacity(), 1, 1e-6);
}

TEST(FleetSteps, WelcomeButtonsBothLeadToIdentify) {
  for (const char* button : {"Get started", "I have an account"}) {
    // A fresh Flow for each button, since the first press already leaves the welcome step.
    Flow flow;
    flow.h->advanceSeconds(1);
    ASSERT_TRUE(flow.h->press(button));
    EXPECT_EQ(flow.state->step.peek(), OnboardingStep::identify) << button;
    flow.h->advanceSeconds(1);
    EXPECT_TRUE(flow.h->findText("02").exists());
  }
}

TEST(FleetSteps, EmailDecidesContinueAndItsHint) {
  struct Case {
    const char* typed;
    std::optional<std::string> hint;  // none: Continue does nothing
  };
  const Case cases[] = {{"", std::nullopt}, {"bob", std::nullopt}, {"  Bob@Example.COM ", "bob@example.com"}};
  for (const auto& c : cases) {
    Flow flow;
    flow.show(OnboardingStep::identify);
    if (*c.typed) flow.type("EMAIL", c.typed);
    // Read before the press, so it shows the button as the typed text left it: 0.45 when Continue
    // is off, 1 when it is on.
    const double opacity = flow.h->findText("Continue").opacity();
    flow.h->press("Continue");
    // Neither an empty field nor "bob" has an at sign, so nothing is sent. The third text is sent
    // trimmed and in lower case.
    if (!c.hint) {
      EXPECT_TRUE(flow.rec.signIns.empty()) << c.typed;
      EXPECT_NEAR(opacity, 0.45, 1e-6);
      continue;
    }
    ASSERT_EQ(flow.rec.signIns.size(), 1u) << c.typed;
    EXPECT_EQ(flow.rec.signIns[0].loginHint, c.hint);
    EXPECT_FALSE(flow.rec.signIns[0].providerStrategy);
    EXPECT_NEAR(opacity, 1, 1e-6);
    EXPECT_EQ(flow.state->step.peek(), OnboardingStep::identify);  // the host decides what follows
  }
}

TEST(FleetSteps, ChipsSendTheirStrategyAndNoHint) {
  const std::pair<const char*, DesktopAuthProviderStrategy> chips[] = {
      {"Continue with Google", DesktopAuthProviderStrategy::google},
      {"Continue with GitHub", DesktopAuthProviderStrategy::github},
      {"Continue with SSO", DesktopAuthProviderStrategy::enterpriseSSO},
  };
  Flow flow;
  flow.show(OnboardingStep::identify);
  // A valid address is typed on purpose: a chip must still leave it out of its request.
  flow.type("EMAIL", "ann@example.com");
  // All three can be pressed in turn because the busy flag stays off; the host here only records.
  for (auto [title, strategy] : chips) ASSERT_TRUE(flow.h->press(title)) << title;
  ASSERT_EQ(flow.rec.signIns.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(flow.rec.signIns[i].providerStrategy, chips[i].second);
    EXPECT_FALSE(flow.rec.signIns[i].loginHint);
  }
}

TEST(FleetSteps, WhileSigningInOnlyTheFieldWorks) {
  // Busy and an old error are given together, to show that the progress text takes the place of
  // the error.
  Flow flow({1040, 680}, false, true, "Old failure");
  flow.show(OnboardingStep::identify);
  auto& h = *flow.h;
  for (const char* title : {"Continue with Google", "Continue with GitHub", "Continue with SSO", "Back"}) {
    h.press(title);
  }
  EXPECT_TRUE(flow.rec.signIns.empty());
  EXPECT_EQ(flow.state->step.peek(), OnboardingStep::identify);
  EXPECT_TRUE(h.findText("Opening...").exists());
  EXPECT_FALSE(h.findText("Continue").exists());
  EXPECT_TRUE(h.findText("Opening browser sign-in...").exists());
  EXPECT_FALSE(h.findText("Old failure").exists());
  // The address has an at sign, so it would turn Continue on; if the press below does nothing, the
  // running sign-in is the reason.
  flow.type("EMAIL", "x@y");
  EXPECT_EQ(flow.state->email.peek(), "x@y");
  h.press("Opening...");
  EXPECT_TRUE(flow.rec.signIns.empty());
}

TEST(FleetSteps, FailureTextShowsUnderTheField) {
  Flow failed({1040, 680}, false, false, "Browser sign-in failed.");
  failed.show(OnboardingStep::identify);
  EXPECT_TRUE(failed.h->findText("Browser sign-in failed.").exists());
  // The message is present but empty, which must not be mistaken for a sign-in in progress.
  Flow empty({1040, 680}, false, false, "");
  empty.show(OnboardingStep::identify);
  EXPECT_FALSE(empty.h->findText("Opening browser sign-in...").exists());
}

TEST(FleetSteps, WorkspaceNeedsTwoPerceivedCharacters) {
  // The third name is an e followed by a combining accent: two code points but one character to
  // the reader, so it is refused. Two spaces count as two characters and are accepted.
  const std::pair<const char*, bool> cases[] = {{"a", false}, {"  ", true}, {"e\u0301", false}, {"ab", true}};
  for (auto [name, creates] : cases) {
    Flow flow;
    flow.show(OnboardingStep::workspace);
    flow.type("WORKSPACE NAME", name);
    flow.h->press("Create workspace");
    EXPECT_EQ(flow.state->step.peek(), creates ? OnboardingStep::ready : OnboardingStep::workspace) << name;
  }
}

TEST(FleetSteps, SlugAndTeamSize) {
  Flow flow;
  flow.show(OnboardingStep::workspace);
  // With no name typed, the address shows a placeholder slug; the typed name then replaces it,
  // lowered and with its space turned into a hyphen.
  EXPECT_TRUE(flow.h->findText("your-workspace").exists());
  flow.type("WORKSPACE NAME", "Dava Research");
  EXPECT_TRUE(flow.h->findText("dava-research").exists());
  EXPECT_TRUE(flow.h->findText(std::string(hostedWorkspaceAddress) + "/ws/").exists());
  // The label contains an en dash, not a hyphen, and has to be written the same way to be found.
  ASSERT_TRUE(flow.h->press("10\u201350"));
  EXPECT_EQ(flow.state->teamSize.peek(), OnboardingUIState::TeamSize::medium);
  flow.h->press("Back");
  EXPECT_EQ(flow.state->step.peek(), OnboardingStep::identify);
}

TEST(FleetSteps, ReadyRowsArmByTime) {
  Flow flow;
  flow.state->workspaceName.set("Dava Research");
  // Set directly instead of through show(), whose one-second advance would run past the moment
  // when only the first row is ready.
  flow.state->step.set(OnboardingStep::ready);
  auto& h = *flow.h;
  h.advanceSeconds(0.5);
  EXPECT_TRUE(h.findText(std::string(hostedWorkspaceAddress) + "/ws/dava-research").exists());
  // The step header reads READY too.
  EXPECT_EQ(h.findAllText("READY").size(), 1u + 1);
  // At 0.5 seconds one row is ready and two are arming; at 1.15 seconds all three are ready, and
  // the header makes the fourth READY.
  EXPECT_EQ(h.findAllText("ARMING").size(), 2u);
  h.advanceSeconds(0.65);
  EXPECT_EQ(h.findAllText("READY").size(), 3u + 1);
  EXPECT_FALSE(h.findText("ARMING").exists());
  EXPECT_TRUE(h.press("Launch cockpit"));
  EXPECT_EQ(flow.rec.launches, 1);
}

TEST(FleetSteps, LeavingEarlyStillArmsEveryRow) {
  Flow flow;
  flow.state->step.set(OnboardingStep::ready);
  auto& h = *flow.h;
  h.advanceSeconds(0.4);
  EXPECT_TRUE(h.findText(std::string(hostedWorkspaceAddress) + "/ws/your-workspace").exists());
  ASSERT_TRUE(h.press("Launch cockpit"));  // works while rows still read ARMING
  EXPECT_EQ(flow.rec.launches, 1);
  h.press("Back");
  EXPECT_EQ(flow.state->step.peek(), OnboardingStep::workspace);
  // The rows' flags live in the shared state and go on being set although the ready step has been
  // left.
  h.advanceSeconds(1);
  EXPECT_EQ(flow.state->readyChecks.peek(), (std::array<bool, 3>{true, true, true}));
  flow.state->step.set(OnboardingStep::ready);
  // Settles without advancing the clock: on return the rows must read READY straight from the kept
  // flags, not arm a second time.
  h.settle();
  EXPECT_EQ(h.findAllText("READY").size(), 3u + 1);
}

TEST(FleetKit, MarkIsARingWithAShortCrossHair) {
  const QPainterPath p = fleet::fleetMarkPath({0, 0, 14, 14});
  const QRectF box = p.boundingRect();
  // The ring is inset 0.6 on each side of the 14-point box, and 14 - 1.2 is 12.8; the cross hair
  // does not widen the bounds beyond that.
  EXPECT_NEAR(box.width(), 12.8, 1e-9);
  EXPECT_NEAR(box.x(), 0.6, 1e-9);
  // In a box that is not square the shorter side sets the diameter, so the mark stays 12.8 wide
  // and is centred at 20 instead of stretching.
  const QPainterPath wide = fleet::fleetMarkPath({0, 0, 40, 14});
  EXPECT_NEAR(wide.boundingRect().center().x(), 20, 1e-9);
  EXPECT_NEAR(wide.boundingRect().width(), 12.8, 1e-9);
}

}  // namespace
