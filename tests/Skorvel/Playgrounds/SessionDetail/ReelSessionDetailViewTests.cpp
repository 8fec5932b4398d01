// The reel design: circular stepping by the arrows, the baseline line, device labels, related
// sessions, top attributes and the cards' empty states.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/ReelSessionDetailView.h"
#include "tests/Skorvel/Playgrounds/SessionDetail/SessionDetailFixtures.h"

namespace skorvel::test {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using Reel = ReelSessionDetailView;
using Tone = Reel::BaselineDelta::Tone;

// As the view reads its data through shared pointers, each one is set, with an empty list or
// default metrics where the test gives none. Passing metrics is what gives a session's runtime a
// baseline.
Reel reelOf(SessionSummary session, std::vector<SessionSummary> all = {}, MissionControlMetrics metrics = {}) {
  Reel view{.session = std::move(session)};
  view.metrics = std::make_shared<const MissionControlMetrics>(std::move(metrics));
  view.notable = std::make_shared<const std::vector<NotableSession>>();
  view.allSessions = std::make_shared<const std::vector<SessionSummary>>(std::move(all));
  return view;
}

TEST(ReelStepping, WrapsBothWays) {
  // The indices run from 0 to 5. Stepping back from 0 has to be wrapped explicitly, since the
  // remainder of -1 in C++ is -1 and not 5.
  EXPECT_EQ(Reel::stepped(5, 1), 0);
  EXPECT_EQ(Reel::stepped(0, -1), 5);
  EXPECT_EQ(Reel::stepped(2, 1), 3);
}

TEST(ReelDerived, BaselineDeltaArrowToneAndAbsence) {
  MissionControlMetrics metrics;
  // The only baseline row is for Ollama, the fixture's default runtime, which is where the "vs
  // Ollama p50" text below comes from.
  metrics.runtimeBreakdown.push_back(RuntimeStats{.runtime = TraceRuntimeFilter::ollama, .ttftP50 = 0.2, .e2eP50 = 0});
  auto view = reelOf(fixtureSession({.id = "b"}), {}, metrics);
  struct Case {
    double seconds;
    std::string arrow, text;
    Tone tone;
  };
  // The arrow follows the sign of the raw difference, while the tone follows the rounded one.
  // 0.2004 s against 0.2 s is 0.4 ms over: the arrow points up, but the text says 0 ms and the
  // tone is level. The text never carries a sign, so -0.05 s reads as 250 ms with a down arrow,
  // just as 0.45 s reads as 250 ms with an up arrow.
  for (const Case& c : {Case{0.2004, "\u25B2", "0 ms vs Ollama p50", Tone::level}, Case{0.1996, "\u25BC", "0 ms vs Ollama p50", Tone::level},
                        Case{-0.05, "\u25BC", "250 ms vs Ollama p50", Tone::faster}, Case{0.45, "\u25B2", "250 ms vs Ollama p50", Tone::slower}}) {
    auto delta = view.baselineDelta(c.seconds, 0.2);
    ASSERT_TRUE(delta.has_value());
    EXPECT_EQ(delta->arrow, c.arrow) << c.seconds;
    EXPECT_EQ(delta->text, c.text) << c.seconds;
    EXPECT_EQ(delta->tone, c.tone) << c.seconds;
  }
  EXPECT_EQ(view.baselineDelta(std::nullopt, 0.2), std::nullopt);
  EXPECT_EQ(view.baselineDelta(0.3, 0.0), std::nullopt);  // a p50 of 0 is no baseline
  EXPECT_EQ(view.baselineDelta(0.3, std::nullopt), std::nullopt);
  // The metrics have no MLX row, and another runtime's figures are not used in its place.
  EXPECT_EQ(reelOf(fixtureSession({.id = "m", .runtime = TraceRuntimeFilter::mlx}), {}, metrics).runtimeBaseline(), std::nullopt);
}

TEST(ReelDerived, DeviceLabelsRelatedAndAttributes) {
  auto unnamed = fixtureSession({.id = "u", .device = ""});
  // The fixture sets every session to the iPhone class, so the class must be cleared as well as
  // the name before the label falls back to "Device".
  unnamed.deviceClass = DeviceClass::unknown;
  EXPECT_EQ(Reel::deviceLabel(unnamed), "Device");
  // Empty device names are equal names: related across runtimes.
  auto other = fixtureSession({.id = "v", .device = "", .runtime = TraceRuntimeFilter::mlx});
  auto twin = unnamed;  // the same trace: never related to itself
  auto related = reelOf(unnamed, {twin, other}).relatedSessions();
  ASSERT_EQ(related.size(), 1u);
  EXPECT_EQ(related[0].id(), other.id());

  auto span = fixtureSpan({.id = 1, .end = 1});
  span.attributes["alpha"] = zolva::tracekit::TelemetryAttributeValue::makeString("a");
  span.attributes["Zeta"] = zolva::tracekit::TelemetryAttributeValue::makeString("z");
  SessionSummary attributed{.trace = *zolva::tracekit::Trace::make(fixtureID("at"), {span})};
  // The limit is only an upper bound: two attributes give two entries. "Zeta" comes before "alpha"
  // because capitals sort ahead of small letters.
  const auto top = reelOf(attributed).topAttributes(8);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].first, "Zeta");
}

class ReelScreenTest : public ::testing::Test {
 protected:
  ReelScreenTest() { ui::test::ensureApplication(); }
  playgrounds::FixedPlaygroundClock clock{kFixtureStart + 3600};
};

TEST_F(ReelScreenTest, ArrowsStepRoundTheSixCards) {
  ui::test::Harness h{ui::View(reelOf(fixtureSession({.id = "s", .ttft = 0.2}))), {1600, 1000}};
  EXPECT_TRUE(h.findText("CARD 1 OF 6").exists());
  EXPECT_TRUE(h.findText("LATENCY").exists());
  // With empty metrics neither timing has a baseline, so the line appears once for each of the
  // two, although only first token was recorded.
  EXPECT_EQ(h.findAllText("\u2014 no runtime baseline \u2014").size(), 2u);
  EXPECT_TRUE(h.key(ui::KeyEquivalent::leftArrow));
  // The card change is animated, so time must pass before the texts of the new card are read.
  h.advance(500ms);
  EXPECT_TRUE(h.findText("CARD 6 OF 6").exists());
  EXPECT_TRUE(h.findText("\u2014 no related sessions \u2014").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent::rightArrow));
  h.advance(500ms);
  EXPECT_TRUE(h.findText("CARD 1 OF 6").exists());
  // Up is not a stepping key. It is reported as unhandled and leaves the first card in place, so
  // the two right arrows that follow reach the second and third cards.
  EXPECT_FALSE(h.key(ui::KeyEquivalent::upArrow));
  h.key(ui::KeyEquivalent::rightArrow);
  h.advance(500ms);
  EXPECT_TRUE(h.findText("recorded").exists());
  h.key(ui::KeyEquivalent::rightArrow);
  h.advance(500ms);
  EXPECT_TRUE(h.findText("ALL SPANS HEALTHY").exists());
}

TEST_F(ReelScreenTest, ARelatedRowSaysEveryTextItShows) {
  // The peer has the same default device and runtime as the session, which makes it a related
  // session with a row to inspect.
  const auto session = fixtureSession({.id = "s", .ttft = 0.2});
  auto peer = fixtureSession({.id = "p", .ttft = 0.188});
  ui::test::Harness h{ui::View(reelOf(session, {peer})), {1600, 1000}};
  h.key(ui::KeyEquivalent::leftArrow);  // the sixth card: related sessions
  h.advance(500ms);
  ui::test::Found row;
  // The row is found by the start of its accessibility label, and the `exists` check keeps the
  // first match while the walk goes on through the rest of the tree.
  h.host().rootElement()->visit([&](ui::Element& e) {
    const auto* a = e.node ? e.node->accessibility() : nullptr;
    if (!row.exists() && a && a->label && a->label->starts_with("Open related session ")) row = ui::test::Found(&e);
  });
  ASSERT_TRUE(row.exists());
  // A missing value becomes an empty string, so each of the searches below fails with a message.
  const std::string value = row.accessibilityValue().value_or("");
  // The runtime and age, the two timings and their caption, as the row shows them.
  for (const std::string& shown : {std::string(" \u00B7 "), std::string(" ago"), std::string(" / "), std::string(" ms, TTFT / E2E")})
    EXPECT_NE(value.find(shown), std::string::npos) << shown << " in " << value;
}

TEST_F(ReelScreenTest, ReduceMotionChangesTheCardAtOnce) {
  ui::test::Harness h{ui::View(reelOf(fixtureSession({.id = "r"}))).reduceMotion(true), {1600, 1000}};
  // No time is advanced after the key: the second card must already be there, and the first
  // already gone, without a frame in between.
  h.key(ui::KeyEquivalent::rightArrow);
  EXPECT_TRUE(h.findText("recorded").exists());
  EXPECT_FALSE(h.findText("LATENCY").exists());
  EXPECT_FALSE(h.host().needsFrame());  // no ring, no slide
}

}  // namespace
}  // namespace skorvel::test
