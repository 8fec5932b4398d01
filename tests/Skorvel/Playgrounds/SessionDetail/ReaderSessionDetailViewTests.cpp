// The reader design: the narrative's wording by threshold, the degraded measure, related
// sessions, top attributes, the span list's cut at twenty and the close and related controls.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/ReaderSessionDetailView.h"
#include "tests/Skorvel/Playgrounds/SessionDetail/SessionDetailFixtures.h"

namespace skorvel::test {
namespace {

namespace ui = platform::ui;
using Reader = ReaderSessionDetailView;
using Kpi = Reader::DegradedKpi;

// Flattens a paragraph's runs into plain text, so a test can compare the whole wording without
// depending on where the runs are split. Colour and typeface are lost here and have to be checked
// on the runs themselves.
std::string joined(const Reader::Paragraph& runs) {
  std::string out;
  for (const auto& run : runs) out += run.text;
  return out;
}

// Fills all three shared pointers, even when the lists are empty, so a test that passes only a
// session gets an empty fleet and no notable marks instead of null pointers. The session is not
// added to its own fleet: a test that wants it there passes it in `all` as well.
Reader readerOf(SessionSummary session, std::vector<SessionSummary> all = {}, std::vector<NotableSession> notable = {}) {
  Reader view{.session = std::move(session)};
  view.metrics = std::make_shared<const MissionControlMetrics>();
  view.notable = std::make_shared<const std::vector<NotableSession>>(std::move(notable));
  view.allSessions = std::make_shared<const std::vector<SessionSummary>>(std::move(all));
  return view;
}

TEST(ReaderNarrative, LatencyWordingFollowsTheUnroundedTimes) {
  struct Case {
    std::optional<double> ttft, e2e;
    std::string text;
  };
  // The bounds are inclusive: 0.2 s already reads as past the warn line and 0.35 s as critical,
  // while 0.6 s and 1.2 s do the same for end-to-end. The 0.1996 case prints as 200ms but is
  // judged unrounded, so it stays nominal. In the last case the missing first-token time replaces
  // the whole paragraph, and the 0.9 s end-to-end time is not mentioned.
  const Case cases[] = {
      {0.2, 0.6, "Time to first token landed at 200ms, above the 200ms warn line but inside the critical band. End-to-end latency was 600ms \u2014 borderline."},
      {0.35, 1.2, "Time to first token landed at 350ms, well past the 350ms critical threshold \u2014 the user felt this delay. End-to-end latency was 1200ms \u2014 degraded."},
      {0.1996, std::nullopt, "Time to first token landed at 200ms, comfortably inside the nominal band."},
      {0.1, 0.3, "Time to first token landed at 100ms, comfortably inside the nominal band. End-to-end latency was 300ms \u2014 within target."},
      {std::nullopt, 0.9, "No first-token timing was captured for this session."},
  };
  for (const Case& c : cases) {
    const auto runs = readerOf(fixtureSession({.id = "l", .ttft = c.ttft, .e2e = c.e2e})).buildLatencyParagraph();
    EXPECT_EQ(joined(runs), c.text);
  }
  // 199.6 ms: the number reads 200 but stays in the prose colour, not amber.
  const auto runs = readerOf(fixtureSession({.id = "l", .ttft = 0.1996})).buildLatencyParagraph();
  // Must be an ASSERT: the next lines index the second run, which would be out of bounds in a
  // shorter paragraph.
  ASSERT_GE(runs.size(), 2u);
  EXPECT_TRUE(runs[1].monospaced);
  EXPECT_EQ(runs[1].color, runs[0].color);
}

TEST(ReaderNarrative, ContextHealthAndNotableParagraphs) {
  auto one = fixtureSession({.id = "c"});
  // The default fixture has one span from 0 to 0.5 s, which gives both the 500 ms and the singular
  // "span". Only the ending is compared, so the start of the paragraph may change without failing
  // here.
  EXPECT_TRUE(joined(readerOf(one).buildContextParagraph()).ends_with(" and completed in 500 ms. The trace produced 1 span."));
  auto two = fixtureSession({.id = "d", .spans = {{.id = 1, .end = 1}, {.id = 2, .parent = 1, .end = 0.5}}});
  EXPECT_TRUE(joined(readerOf(two).buildContextParagraph()).ends_with("2 spans."));

  struct Case {
    std::int64_t errors;
    std::optional<double> ttft, e2e;
    bool errorSpan;
    std::string text;
  };
  // The error count comes from the session and the name from the trace, and the cases set them
  // separately. With a count of 1 but no failed span, the "first surfacing in" clause is left out.
  // With no errors, 0.25 s to first token is enough for the DEGRADED wording, while 0.15 s and 0.5
  // s lie under both warn lines.
  const Case cases[] = {
      {1, std::nullopt, std::nullopt, false, "The trace recorded 1 span error. This session warrants follow-up."},
      {2, std::nullopt, std::nullopt, true, "The trace recorded 2 span errors, first surfacing in bad. This session warrants follow-up."},
      {0, 0.25, std::nullopt, false,
       "No span errors were recorded, but the latency profile sat outside the nominal band \u2014 this trace is filed under DEGRADED rather than failing."},
      {0, 0.15, 0.5, false, "All telemetry within thresholds. No span errors. Nothing in this session triggered a downstream incident match."},
  };
  for (const Case& c : cases) {
    // The root never fails here, so "bad" is the one span that can be named as the place where the
    // errors first surfaced.
    std::vector<SpanSpec> spans{{.id = 1, .name = "root", .end = 1}, {.id = 2, .parent = 1, .name = "bad", .end = 0.5, .error = c.errorSpan}};
    auto session = fixtureSession({.id = "h", .errors = c.errors, .ttft = c.ttft, .e2e = c.e2e, .spans = spans});
    EXPECT_EQ(joined(readerOf(session).buildHealthParagraph()), c.text);
  }

  // A session without a mark has no notable paragraph at all, rather than an empty one. The mark
  // below carries this session's own trace, and its title and value pair is read out as "Thermal
  // Serious".
  EXPECT_EQ(readerOf(one).buildNotableParagraph(), std::nullopt);
  NotableSession mark{.trace = one.trace, .reason = NotableReason::thermal("Thermal throttle"), .contextStat = {"Thermal", "Serious"}};
  EXPECT_EQ(joined(*readerOf(one, {}, {mark}).buildNotableParagraph()),
            "Fleet flagged this session as Thermal throttle with Thermal Serious \u2014 context worth carrying into the next review.");
}

TEST(ReaderDerived, DegradedMeasureByLevelThenOrder) {
  struct Case {
    std::int64_t errors;
    std::optional<double> ttft, e2e;
    Kpi expected;
  };
  // The more severe level wins, and order matters only between equals. Three errors rank with a
  // critical 1.3 s end-to-end and win the tie, but two errors rank below it and lose. At equal
  // levels end-to-end comes before first token, as 0.25 s and 0.7 s show, both being only at the
  // warn level.
  for (const Case& c : {Case{3, std::nullopt, 1.3, Kpi::errors}, Case{2, std::nullopt, 1.3, Kpi::e2e}, Case{1, 0.4, std::nullopt, Kpi::ttft},
                        Case{1, std::nullopt, std::nullopt, Kpi::errors}, Case{0, 0.25, 0.7, Kpi::e2e},
                        Case{0, 0.1, 0.3, Kpi::none}})
    EXPECT_EQ(readerOf(fixtureSession({.id = "k", .errors = c.errors, .ttft = c.ttft, .e2e = c.e2e})).degraded(), c.expected)
        << c.errors << " " << c.ttft.value_or(-1) << " " << c.e2e.value_or(-1);
}

TEST(ReaderDerived, RelatedAndTopAttributes) {
  auto session = fixtureSession({.id = "me", .device = "Phone"});
  std::vector<SessionSummary> all{session};
  // These sessions share the default runtime with "me" but not its device name. The remainder
  // gives ages of 0 to 4 minutes, each used twice, so the order of equal timestamps is tested too.
  for (int i = 0; i < 10; ++i) all.push_back(fixtureSession({.id = "o" + std::to_string(i), .device = "Other", .minutesAgo = double(i % 5)}));
  const auto related = readerOf(session, all).related();
  // Ten candidates are cut to four. "Me" is itself zero minutes old and first in the fleet, so it
  // would lead the list if it were not excluded.
  ASSERT_EQ(related.size(), 4u);
  // Newest first, equal timestamps in fleet order: o0, o5 (0 min), o1, o6 (1 min).
  EXPECT_EQ(related[0].id(), fixtureID("o0"));
  EXPECT_EQ(related[1].id(), fixtureID("o5"));
  EXPECT_EQ(related[2].id(), fixtureID("o1"));
  for (const auto& other : related) EXPECT_NE(other.id(), session.id());

  auto span = fixtureSpan({.id = 1, .end = 1});
  // The zero padding makes text order agree with number order; without it "k10" would sort before
  // "k2" and the expected cut would change.
  for (int i = 0; i < 20; ++i) span.attributes["k" + std::string(i < 10 ? "0" : "") + std::to_string(i)] = zolva::tracekit::TelemetryAttributeValue::makeInt(i);
  span.attributes["Zed"] = zolva::tracekit::TelemetryAttributeValue::makeString("z");
  SessionSummary attributed{.trace = *zolva::tracekit::Trace::make(fixtureID("attrs"), {span})};
  const auto top = readerOf(attributed).topAttributes();
  // Of the 21 attributes twelve are kept: "Zed" and then k00 to k10, which is why the last one is
  // k10.
  ASSERT_EQ(top.size(), 12u);
  EXPECT_EQ(top[0].first, "Zed");  // upper case sorts first
  EXPECT_EQ(top[1], (std::pair<std::string, std::string>{"k00", "0"}));
  EXPECT_EQ(top[11].first, "k10");
}

// The clock stands at the moment the fixtures give a session zero minutes old, so `minutesAgo` is
// also a session's age by this clock, whenever the test runs.
class ReaderScreenTest : public ::testing::Test {
 protected:
  ReaderScreenTest() { ui::test::ensureApplication(); }
  playgrounds::FixedPlaygroundClock clock{kFixtureStart + 3600};
};

TEST_F(ReaderScreenTest, TwentySpansListedTheRestCountedAndTheControlsWork) {
  // Both sides of the cut: twenty spans fit with no remainder row, and the twenty-first is counted
  // as "+1 more". The heading gives the full count in both cases.
  for (int count : {20, 21}) {
    std::vector<SpanSpec> spans{{.id = 1, .name = "root", .end = 2}};
    for (int i = 2; i <= count; ++i) spans.push_back({.id = std::uint64_t(i), .parent = 1, .name = "step" + std::to_string(i), .end = 0.0124});
    auto session = fixtureSession({.id = "many", .spans = spans});
    auto other = fixtureSession({.id = "near", .device = "Test Phone", .minutesAgo = 2});
    // Declared before the harness because the callbacks capture these counters by reference, and
    // so they outlive the view that calls them.
    int closed = 0, selected = 0;
    auto view = readerOf(session, {session, other});
    view.onClose = [&] { ++closed; };
    view.onSelectSession = [&](const SessionSummary&) { ++selected; };
    ui::test::Harness h{ui::View(view), {1600, 2400}};  // tall enough to show the whole document
    EXPECT_TRUE(h.findText("WHAT HAPPENED").exists());
    EXPECT_TRUE(h.findText("SPANS \u00B7 " + std::to_string(count)).exists());
    EXPECT_EQ(h.findText("+1 more").exists(), count == 21);
    EXPECT_TRUE(h.findText("12").exists());  // 12.4 ms rounds down
    EXPECT_TRUE(h.findText("RELATED").exists());
    // "root" is the name the fixture gives the only span of the related session.
    ASSERT_TRUE(h.press("Open related session root"));
    EXPECT_EQ(selected, 1);
    // Escape and the CLOSE button both end in `onClose`, so the counter goes to 1 here and to 2
    // after the press.
    EXPECT_TRUE(h.key(ui::KeyEquivalent::escape));
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(h.press("CLOSE"));
    EXPECT_EQ(closed, 2);
  }
}

}  // namespace
}  // namespace skorvel::test
