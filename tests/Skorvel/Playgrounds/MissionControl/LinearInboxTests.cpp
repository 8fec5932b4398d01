// The Linear Inbox: severity order, the default and clicked selection, the fade-in under and
// without reduce motion, latency and severity looks, and the model label's fallbacks.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/LinearInbox/LinearInboxMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearInbox/LinearInboxModel.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "ZolvaTraceKit/Tracer.h"

namespace skorvel::linearinbox {
namespace {

namespace ui = platform::ui;
namespace tk = zolva::tracekit;
using namespace std::chrono_literals;
// The fleet, the clock and the expected ages all start from this one instant, which keeps them in
// step.
const Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

// The fleet is shared because the views take pointers to its members that also keep the whole of
// it alive.
std::shared_ptr<MissionControlDemoFleet> demoFleet() {
  return std::make_shared<MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
}

TEST(LinearInboxModel, SeverityOrderAndSelection) {
  const auto fleet = demoFleet();
  // Different indexes give sessions with different ids, so the sorted ids show exactly which
  // session went where. The fleet itself is not changed.
  auto with = [&](std::size_t i, std::int64_t errors, double age) {
    SessionSummary s = fleet->sessions[i];
    s.errorCount = errors;
    s.timestamp = kNow - age;
    return s;
  };
  // More errors win over recency: five errors from a day ago come before two from a minute ago.
  // Equal counts go newest first, and tieA and tieB, equal in both, keep the order in which they
  // were passed.
  const auto oldBad = with(0, 5, 86400), recentMild = with(1, 2, 60), tieA = with(2, 2, 600), tieB = with(3, 2, 600);
  const auto sorted = severityOrder({recentMild, tieA, oldBad, tieB});
  std::vector<std::string> ids;
  for (const auto& s : sorted) ids.push_back(s.id());
  EXPECT_EQ(ids, (std::vector<std::string>{oldBad.id(), recentMild.id(), tieA.id(), tieB.id()}));

  // Without a choice the first sorted row is highlighted. A chosen id is returned as it is,
  // without a check that it is in the list, and an empty list without a choice gives no id.
  EXPECT_EQ(highlightedSessionID(sorted, std::nullopt), oldBad.id());
  EXPECT_EQ(highlightedSessionID(sorted, tieB.id()), tieB.id());
  EXPECT_EQ(highlightedSessionID(sorted, std::string("gone")), "gone");  // matches no row: none highlighted
  EXPECT_EQ(highlightedSessionID({}, std::nullopt), std::nullopt);
}

TEST(LinearInboxModel, LooksOfLatencySeverityAndAge) {
  struct Case {
    std::optional<double> seconds;
    const char* text;
    Tone tone;
  };
  // The tone follows the seconds: 0.42 is muted, 0.5 is already plain and 1.184 is a warning. Half
  // a millisecond rounds up to 1ms, while 0.0004 reads 0ms and stays muted, since the ghost tone
  // is for a missing value and not for a tiny one.
  for (const Case& c : {Case{std::nullopt, "\u2014", Tone::ghost}, Case{0.42, "420ms", Tone::muted}, Case{0.5, "500ms", Tone::plain},
                        Case{1.184, "1.18s", Tone::warning}, Case{0.0005, "1ms", Tone::muted}, Case{0.0004, "0ms", Tone::muted}}) {
    const auto look = latencyLabel(c.seconds);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.tone, c.tone) << c.text;
  }
  EXPECT_EQ(latencyLabel(std::nullopt).accessibilityLabel, "No latency");
  EXPECT_EQ(latencyLabel(0.42).accessibilityLabel, "Latency 420 milliseconds");
  // The pill's text steps up with the count: OK at 0, one mark at 2 and two marks from 3 on at the
  // latest. The exact count is found in the accessibility label.
  EXPECT_EQ(severityPill(0).text, "OK");
  EXPECT_EQ(severityPill(0).accessibilityLabel, "No errors");
  EXPECT_EQ(severityPill(2).text, "!");
  EXPECT_EQ(severityPill(2).tone, Tone::warning);
  EXPECT_EQ(severityPill(3).text, "!!");
  EXPECT_EQ(severityPill(3).accessibilityLabel, "3 errors");
  EXPECT_EQ(formatSeconds(1.0), "1.00s");
  EXPECT_EQ(formatSeconds(0.142), "142ms");
  // These ages carry no "ago". They are cut down to whole units, so 90000 seconds, which is 25
  // hours, reads 1d, and a timestamp ahead of now reads 0s.
  for (auto [age, text] : {std::pair{59.0, "59s"}, {60.0, "1m"}, {3600.0, "1h"}, {90000.0, "1d"}, {-10.0, "0s"}})
    EXPECT_EQ(ageString(kNow - age, kNow), text);
  EXPECT_EQ(deviceSymbol(DeviceClass::unknown), "questionmark.circle");
}

// Builds a session over a trace recorded by a real tracer. Each pair gives a span's name and
// whether it is a root; the other spans become children of the first root, which therefore has to
// come before them in the list.
SessionSummary sessionOver(std::vector<std::pair<std::string, bool>> spans, TraceRuntimeFilter runtime) {
  std::uint64_t next = 1;
  // Span ids come from a local counter, so each call yields the same ids. The lambda holds a
  // reference to that counter, which is declared first and so outlives the tracer.
  tk::Tracer tracer({.name = "t"}, tk::Tracer::defaultResource(), [&next] { return next++; });
  std::optional<tk::Tracer::SpanHandle> root;
  // With the step back at the end of the loop, the first span runs from 10 to 11 and the second
  // from 9 to 10. Start order is thus the reverse of list order, which lets the tests tell the two
  // apart.
  double at = 10;
  for (auto& [name, isRoot] : spans) {
    auto span = tracer.startSpan(name, at, isRoot ? std::nullopt : root);
    if (isRoot && !root) root = span;
    tracer.end(span, at + 1);
    at -= 1;  // later spans start earlier
  }
  // The spans are taken only after the loop has ended each of them.
  SessionSummary s{.trace = *tk::Trace::make("1000-x", tracer.takeExportedSpans()), .runtime = runtime};
  return s;
}

TEST(LinearInboxModel, ModelLabelFallsBackToOrderedSpansThenTheRuntime) {
  EXPECT_EQ(modelLabel(sessionOver({{"ollama.generate", true}}, TraceRuntimeFilter::ollama)), "ollama.generate");
  // The empty-named root, then a child that starts first: the child's name.
  EXPECT_EQ(modelLabel(sessionOver({{"", true}, {"chat", false}}, TraceRuntimeFilter::ollama)), "chat");
  // When no span has a name, the label falls back to the runtime, written in lower case and, for
  // lmStudio, with a space.
  EXPECT_EQ(modelLabel(sessionOver({{"", true}, {"", false}}, TraceRuntimeFilter::ollama)), "ollama");
  EXPECT_EQ(modelLabel(sessionOver({{"", true}}, TraceRuntimeFilter::lmStudio)), "lm studio");
}

ui::View inboxOver(const std::shared_ptr<MissionControlDemoFleet>& fleet, bool live = true) {
  return ui::View(LinearInboxMissionControlView{.metrics = {fleet, &fleet->metrics},
                                                .sessions = {fleet, &fleet->sessions},
                                                .notable = {fleet, &fleet->notable},
                                                .receiverLive = live});
}

TEST(LinearInboxView, FadesInOnceUnlessMotionIsReduced) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(kNow);
  const auto fleet = demoFleet();
  ui::test::Harness h(inboxOver(fleet), {1360, 860});
  EXPECT_TRUE(h.findText("12 sessions \u00b7 sorted by severity").exists());
  EXPECT_TRUE(h.findText("147/200").exists());
  EXPECT_TRUE(h.findLabel("Delta down 18ms").exists());  // TTFT: the fleet model's seconds, in ms
  EXPECT_TRUE(h.findLabel("Delta up 22ms").exists());    // E2E
  EXPECT_TRUE(h.findText("73.5%").exists());
  // No time has passed yet, so the row can already be found while it is still mostly transparent.
  // Finding a label therefore does not prove that it can be seen.
  auto first = h.findLabel("iPhone 13 \u2014 Legacy on Ollama, 44 spans, 4 errors");
  ASSERT_TRUE(first.exists());
  EXPECT_LT(first.opacity(), 0.5);
  // 400ms must cover the whole fade of this row. A longer duration or delay in the view would fail
  // the next check.
  h.advance(400ms);
  EXPECT_NEAR(h.findLabel("iPhone 13 \u2014 Legacy on Ollama, 44 spans, 4 errors").opacity(), 1.0, 1e-6);
  EXPECT_EQ(h.findAllText("NOTABLE").size(), 4u);

  // With reduced motion the row must be opaque in the first frame, so this harness is not advanced
  // before the opacity is read.
  ui::EnvironmentValues reduced;
  reduced.reduceMotion = true;
  ui::test::Harness still(inboxOver(fleet, false), {1360, 860}, reduced);
  EXPECT_NEAR(still.findLabel("iPhone 13 \u2014 Legacy on Ollama, 44 spans, 4 errors").opacity(), 1.0, 1e-6);
  EXPECT_TRUE(still.findLabel("Receiver offline").exists());
  EXPECT_TRUE(still.findText("RECEIVER OFF").exists());
  // Keys do nothing here.
  EXPECT_FALSE(still.key(ui::KeyEquivalent::downArrow));
}

}  // namespace
}  // namespace skorvel::linearinbox
