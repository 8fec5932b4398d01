// The Linear Split: list order, selection with a stale id, clamped moves, short ids, the timeline
// bars of "abc", duration texts, incident matching and its fallback, and the keys on the list.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitModel.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::linearsplit {
namespace {

namespace ui = platform::ui;
// Both the session ages and the view's clock use this instant, so relative times come out the same
// on each run.
const Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

std::shared_ptr<MissionControlDemoFleet> demoFleet() {
  return std::make_shared<MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
}

TEST(LinearSplitModel, OrderSelectionAndMoves) {
  const auto fleet = demoFleet();
  // Takes a copy of a demo session and keeps its id, so each index used below stands for one
  // distinct session.
  auto with = [&](std::size_t i, std::int64_t errors, double age) {
    SessionSummary s = fleet->sessions[i];
    s.errorCount = errors;
    s.timestamp = kNow - age;
    return s;
  };
  // The more errors the higher the row, then the newer one first: newer3 at 60 seconds goes ahead
  // of older3 at 600. The last two match in errors and age and must keep their input order.
  const auto older3 = with(0, 3, 600), newer3 = with(1, 3, 60), clean = with(2, 0, 10), twinA = with(3, 0, 10);
  const auto ordered = orderedSessions({older3, clean, newer3, twinA});
  std::vector<std::string> ids;
  for (const auto& s : ordered) ids.push_back(s.id());
  EXPECT_EQ(ids, (std::vector<std::string>{newer3.id(), older3.id(), clean.id(), twinA.id()}));

  // A missing or stale id selects the first row, so a non-empty list has a selected session in
  // each of these cases. Only the empty list gives null, which callers must check before using the
  // pointer.
  EXPECT_EQ(selectedSession(ordered, std::nullopt)->id(), newer3.id());
  EXPECT_EQ(selectedSession(ordered, std::string("stale"))->id(), newer3.id());
  EXPECT_EQ(selectedSession(ordered, clean.id())->id(), clean.id());
  EXPECT_EQ(selectedSession({}, std::nullopt), nullptr);

  EXPECT_EQ(movedSelection(ordered, std::nullopt, -1), newer3.id());  // the first row stays
  // A stale id counts as the first row before the move is applied, so one step down lands on the
  // second row, older3.
  EXPECT_EQ(movedSelection(ordered, std::string("stale"), 1), older3.id());
  EXPECT_EQ(movedSelection(ordered, twinA.id(), 1), twinA.id());  // the last row stays
  EXPECT_EQ(movedSelection({}, std::nullopt, 1), std::nullopt);
  // The second figure counts sessions, not errors: older3 has three errors but adds one.
  EXPECT_EQ(headerSubtitle({older3, clean}), "2 total \u00b7 1 with errors");
}

TEST(LinearSplitModel, ShortIdsAndTexts) {
  // Hyphens are dropped, letters lowered and the first eight characters kept, so
  // 3f2a-91bc-77de-0000 becomes 3f2a91bc. An id with nothing left after that gets a fixed word, so
  // the text is not blank.
  EXPECT_EQ(shortID("3f2a-91bc-77de-0000"), "3f2a91bc");
  EXPECT_EQ(shortID("ABC"), "abc");
  EXPECT_EQ(shortID("---"), "trace");
  EXPECT_EQ(shortID(""), "trace");
  // The unit is chosen before rounding: 999.6 is under 1000, so it prints as 1000, while 1000
  // itself moves on to seconds. Zero reads as a dash, meaning no duration. The short form below
  // keeps the ms suffix and uses one decimal for seconds.
  EXPECT_EQ(formatMs(850.4), "850");
  EXPECT_EQ(formatMs(999.6), "1000");
  EXPECT_EQ(formatMs(1000), "1.00s");
  EXPECT_EQ(formatMs(1234), "1.23s");
  EXPECT_EQ(formatMs(0), "\u2014");
  EXPECT_EQ(formatMsShort(999.6), "1000ms");
  EXPECT_EQ(formatMsShort(1000), "1.0s");
  EXPECT_EQ(formatMsShort(-3), "\u2014");
  for (auto [age, text] : {std::pair{59.9, "59s ago"}, {60.0, "1m ago"}, {5400.0, "1h ago"}, {3 * 86400.0, "3d ago"}})
    EXPECT_EQ(relativeTimestamp(kNow - age, kNow), text);
}

TEST(LinearSplitModel, TimelineBarsOfAbc) {
  const std::vector<double> expected{1.40, 1.94, 0.71, 0.45, 1.99, 1.00, 1.19, 1.59};
  const auto factors = buildBars("abc", 8);
  ASSERT_EQ(factors.size(), 8u);
  // The expected factors are written to two decimals, which can be off by 0.005, hence the
  // tolerance of 0.006.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(factors[i], expected[i], 0.006) << i;
  // The same id and count must give the same bars again, or a redraw would change the timeline.
  EXPECT_EQ(buildBars("abc", 8), factors);
  const auto widths = barWidths(factors, 400);
  // Eight bars have seven gaps of 4 points, 28 in all, so the widths must share the other 372 of
  // the 400 points.
  double total = 4 * 7;
  for (double w : widths) total += w;
  EXPECT_NEAR(total, 400, 1e-6);
  // At 10 points the gaps alone need more than there is. Each bar then stops at 4 points, and the
  // row is wider than the space it was given.
  for (double w : barWidths(factors, 10)) EXPECT_EQ(w, 4);
  // Opacity rises evenly from 0.35 to 0.9. With five bars the step is 0.55 / 4 = 0.1375, so the
  // third has 0.35 + 0.275 = 0.625.
  const double opacities[] = {0.35, 0.4875, 0.625, 0.7625, 0.9};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(barOpacity(i, 5), opacities[i], 1e-9);

  auto fleet = demoFleet();
  SessionSummary none = fleet->sessions[0];
  // A session without spans still gets six bars, not an empty timeline.
  none.spanCount = 0;
  EXPECT_EQ(barCount(none), 6u);
  for (const auto& s : fleet->sessions) {
    EXPECT_GE(barCount(s), 5u);
    EXPECT_LE(barCount(s), 8u);
  }
}

TEST(LinearSplitModel, IncidentsNameTheSessionOrFallBack) {
  auto fleet = demoFleet();
  MissionControlMetrics m;
  SessionSummary s = fleet->sessions[0];
  s.errorCount = 0;
  // None of these seven mentions the session. They are ignored while it has no errors, and once it
  // has some they are all returned as the fallback, without a cap.
  for (int i = 0; i < 7; ++i) m.activeIncidents.push_back({"inc-" + std::to_string(i), Incident::IncidentSeverity::warning, "x", "d", kNow});
  EXPECT_TRUE(incidentsFor(s, m).empty());
  s.errorCount = 2;
  EXPECT_EQ(incidentsFor(s, m).size(), 7u);
  std::string upperID = s.id();
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : upperID) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // One incident matches through its text, whatever the case of the letters, and the next through
  // its own id. As soon as something matches, the seven unrelated ones drop out, and the matches
  // keep their input order.
  m.activeIncidents.push_back({"other", Incident::IncidentSeverity::critical, "Crash in " + upperID, "d", kNow});
  m.activeIncidents.push_back({s.id(), Incident::IncidentSeverity::warning, "by id", "d", kNow});
  const auto chosen = incidentsFor(s, m);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].id, "other");
  EXPECT_EQ(chosen[1].id, s.id());
  s.runtime = TraceRuntimeFilter::lmStudio;
  EXPECT_FALSE(runtimeAggregate(s, fleet->metrics));
  s.runtime = TraceRuntimeFilter::mlx;
  EXPECT_EQ(runtimeAggregate(s, fleet->metrics)->traceCount, 88);
}

TEST(LinearSplitView, ArrowsMoveTheSelectionFromTheStart) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(kNow);
  const auto fleet = demoFleet();
  ui::test::Harness h(ui::View(LinearSplitMissionControlView{.metrics = {fleet, &fleet->metrics},
                                                             .sessions = {fleet, &fleet->sessions},
                                                             .notable = {fleet, &fleet->notable},
                                                             .receiverLive = true}),
                      {1360, 860});
  // No click or focus call comes before the keys below, so the list must answer the arrows as soon
  // as it has settled.
  h.settle();
  EXPECT_TRUE(h.findText("12 total \u00b7 6 with errors").exists());
  EXPECT_TRUE(h.findText("OLLAMA RUNTIME").exists());
  EXPECT_TRUE(h.findText("iPhone 13 \u2014 Legacy").exists());
  EXPECT_TRUE(h.findText("DEGRADED").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  h.settle();
  // The second row: M2 MacBook Pro with 3 errors; its detail shows its own title.
  EXPECT_EQ(h.findAllText("M2 MacBook Pro \u00b7 Studio").size(), 2u);
  EXPECT_TRUE(h.key(ui::KeyEquivalent::upArrow));
  // This second press is already on the first row. It moves nothing but must still be reported as
  // handled.
  EXPECT_TRUE(h.key(ui::KeyEquivalent::upArrow));
  h.settle();
  // The title appears twice, once in the list row and once in the detail, which shows that both
  // follow the selection.
  EXPECT_EQ(h.findAllText("iPhone 13 \u2014 Legacy").size(), 2u);

  auto empty = std::make_shared<MissionControlMetrics>();
  ui::test::Harness none(ui::View(LinearSplitMissionControlView{.metrics = empty, .receiverLive = false}), {1360, 860});
  none.settle();
  EXPECT_TRUE(none.findText("No session selected").exists());
  EXPECT_TRUE(none.findText("0 total \u00b7 0 with errors").exists());
  EXPECT_TRUE(none.findText("IDLE").exists());
  EXPECT_TRUE(none.key(ui::KeyEquivalent::downArrow));  // swallowed without effect
}

}  // namespace
}  // namespace skorvel::linearsplit
