// The Edge design: its ages, change chips, wave and sparkline, grid columns, newest sessions, and
// the page over the demo fleet and over an empty one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeText.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::vedge {
namespace {

namespace ui = platform::ui;

const Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

// Each unit changes exactly at its boundary and is cut, not rounded: 86399 s is 23.99 hours and
// reads "23h ago". A timestamp ahead of now gives a negative age, which is shown as "0s ago".
TEST(VercelEdgeText, AgesTruncateTowardZero) {
  struct Case {
    double age;
    const char* text;
  };
  for (const Case& c : {Case{59.9, "59s ago"}, Case{60, "1m ago"}, Case{3599, "59m ago"}, Case{3600, "1h ago"},
                        Case{86399, "23h ago"}, Case{86400, "1d ago"}, Case{10 * 86400, "10d ago"}, Case{-10, "0s ago"},
                        Case{0, "0s ago"}})
    EXPECT_EQ(timeAgoLabel(kNow - c.age, kNow), c.text) << c.age;
  // An age this large has no sensible whole number of days, so the label is a dash instead of a
  // converted figure.
  EXPECT_EQ(timeAgoLabel(kNow - 1e300, kNow), "\u2014");
}

TEST(VercelEdgeText, ChangeTextsAndTones) {
  // Callers scale before formatting: a fraction of -0.004 times 100 gives -0.40 points, and -0.018
  // s times 1000 gives -18 ms. Zero takes the plus sign, and a value that is not a number becomes
  // a dash.
  EXPECT_EQ(signedFixed(-0.004 * 100, 2) + "pt", "-0.40pt");
  EXPECT_EQ(signedFixed(0.004 * 100, 2) + "pt", "+0.40pt");
  EXPECT_EQ(signedFixed(0, 2) + "pt", "+0.00pt");
  EXPECT_EQ(signedFixed(-0.018 * 1000, 0), "-18");
  EXPECT_EQ(signedFixed(5.0 * 100, 0), "+500");
  EXPECT_EQ(signedFixed(std::nan(""), 0), "\u2014");
  // The second argument says whether a rise is good. Zero is neutral either way; with false, as
  // for an error rate, a fall of 0.004 is good and the same rise is bad.
  EXPECT_EQ(chipTone(0, true), ChipTone::neutral);
  EXPECT_EQ(chipTone(0, false), ChipTone::neutral);
  EXPECT_EQ(chipTone(-0.004, false), ChipTone::good);
  EXPECT_EQ(chipTone(0.004, false), ChipTone::bad);
  EXPECT_EQ(chipTone(0.25, true), ChipTone::good);
  EXPECT_EQ(chipTone(-0.4, true), ChipTone::bad);

  // Input is in seconds and output in whole milliseconds: 0.4567 s is 456.7 ms and reads "457 ms".
  // Long times stay in milliseconds without grouping. A missing, infinite or absurdly large value
  // becomes a dash, while a true zero is still printed.
  EXPECT_EQ(edgeMsText(0.4567), "457 ms");
  EXPECT_EQ(edgeMsText(2.5), "2500 ms");
  EXPECT_EQ(edgeMsText(0.0), "0 ms");
  EXPECT_EQ(edgeMsText(std::nullopt), "\u2014");
  EXPECT_EQ(edgeMsText(std::numeric_limits<double>::infinity()), "\u2014");
  EXPECT_EQ(edgeMsText(1e300), "\u2014");
  // The arguments are value, factor, decimals and suffix: 0.034 × 100 with one decimal gives "3.4%
  // err".
  EXPECT_EQ(edgeScaled(0.034, 100, 1, "% err"), "3.4% err");
  EXPECT_EQ(edgeScaled(38.46, 1, 1, " t/s"), "38.5 t/s");
}

TEST(VercelEdgeText, CoverageIsNotClamped) {
  // 147 of 200 is 0.735, which is 73.5 percent and rounds up to "74%".
  EXPECT_DOUBLE_EQ(coverageFraction({147, 200}), 0.735);
  EXPECT_EQ(edgePercent(coverageFraction({147, 200})), "74%");
  // A total of zero gives 0, so an empty fleet never divides by zero.
  EXPECT_EQ(coverageFraction({5, 0}), 0);
  // More reporting devices than expected is shown as it is: 12 of 10 reads "120%".
  EXPECT_EQ(edgePercent(coverageFraction({12, 10})), "120%");
}

TEST(VercelEdgeText, WaveKeepsItsShapeForEveryBase) {
  const auto a = trendValues(0, 28, 0.35);  // raised to 0.01
  // The two bases differ by a factor of fifty after the first is raised. The sparkline scales each
  // series to its own lowest and highest value, so the drawn points must still coincide.
  const auto b = trendValues(0.5, 28, 0.35);
  ASSERT_EQ(a.size(), 28u);
  const auto pa = sparklinePoints(a, 100, 24), pb = sparklinePoints(b, 100, 24);
  ASSERT_EQ(pa.size(), 28u);
  for (std::size_t i = 0; i < pa.size(); ++i) {
    EXPECT_NEAR(pa[i].y, pb[i].y, 1e-9);
    EXPECT_GE(a[i], 0);
  }
  // Only the size of the base counts; its sign is dropped, so a negative change draws the same
  // wave as a positive one.
  EXPECT_EQ(trendValues(-0.5, 32, 0.4), trendValues(0.5, 32, 0.4));
  EXPECT_NEAR(pa.back().x, 100, 1e-9);
  EXPECT_TRUE(trendValues(1, 0, 0.4).empty());
}

TEST(VercelEdgeText, SparklineScale) {
  EXPECT_TRUE(sparklinePoints({}, 100, 20).empty());
  // A single value makes no line, so fewer than two values give no points.
  EXPECT_TRUE(sparklinePoints({3}, 100, 20).empty());
  // A flat series has no spread to divide by, yet each point must still get a finite height.
  for (const auto& p : sparklinePoints({2, 2, 2}, 100, 20)) EXPECT_DOUBLE_EQ(p.y, 0);  // along the top edge
  // Height grows downwards and the scale runs from lowest to highest value, not from zero: -1
  // lands at y 20 and 1 at y 0.
  const auto neg = sparklinePoints({-1, 1}, 100, 20);
  EXPECT_DOUBLE_EQ(neg[0].y, 20);  // the lowest value touches the bottom
  EXPECT_DOUBLE_EQ(neg[1].y, 0);
}

TEST(VercelEdgeText, GridColumnsByPageWidth) {
  // Each pair sits on either side of a break. The grid gets the page less 24 of padding on each
  // side, and a column needs 280: at 632 the inner width is 584, which is 2 × 280 + 24, while 631
  // falls one short and stays at one column.
  for (auto [page, columns] : {std::pair{631.0, 1u}, {632.0, 2u}, {935.0, 2u}, {936.0, 3u}, {1239.0, 3u}, {1240.0, 4u}})
    EXPECT_EQ(ui::gridColumnWidths(edgeGridColumns(), page - 2 * kEdgePagePadding, kEdgeGridSpacing).size(), columns) << page;
}

TEST(VercelEdgeText, NewestSixStable) {
  const auto fleet = MissionControlPlaygroundData::makeFleet(kNow);
  ASSERT_GE(fleet.sessions.size(), 3u);
  std::vector<SessionSummary> list;
  for (int i = 0; i < 20; ++i) {
    // The sessions repeat once the fleet runs out, so their ids are not unique here. The device
    // name set below is what tells the rows apart.
    list.push_back(fleet.sessions[std::size_t(i) % fleet.sessions.size()]);
    // Times rise with the index, so the newest session is the last in the list and the result has
    // to reverse it: d19 down to d14.
    list.back().timestamp = kNow - 100 + i;
    list.back().deviceName = "d" + std::to_string(i);
  }
  auto rows = recentSessions(list);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0]->deviceName, "d19");
  EXPECT_EQ(rows[5]->deviceName, "d14");
  std::vector<SessionSummary> ties{fleet.sessions[0], fleet.sessions[1], fleet.sessions[2]};
  // The first two share a time and must keep their input order, behind the third, which is newer.
  // An unstable sort could swap them.
  ties[0].timestamp = ties[1].timestamp = kNow - 5;
  ties[2].timestamp = kNow - 1;
  rows = recentSessions(ties);
  EXPECT_EQ(rows[0]->id(), fleet.sessions[2].id());
  EXPECT_EQ(rows[1]->id(), fleet.sessions[0].id());
  EXPECT_EQ(rows[2]->id(), fleet.sessions[1].id());
  EXPECT_TRUE(recentSessions({}).empty());
}

// Walks the whole element tree and counts the nodes whose accessibility identifier equals the
// given one. Nodes without accessibility data are skipped.
std::size_t countIdentified(ui::test::Harness& h, const std::string& id) {
  std::size_t n = 0;
  h.host().rootElement()->visit([&](ui::Element& e) {
    if (auto* a = e.node->accessibility(); a && a->identifier == std::optional<std::string>(id)) ++n;
  });
  return n;
}

TEST(VercelEdgePage, ShowsTheDemoFleet) {
  ui::test::ensureApplication();
  // The clock is not passed to the view; it stands for the length of the test. It has the same
  // instant as the fleet, so that labels such as "6m ago" come out fixed.
  playgrounds::FixedPlaygroundClock clock(kNow);
  auto fleet = std::make_shared<MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
  ui::test::Harness h(ui::View(VercelEdgeMissionControlView{.metrics = {fleet, &fleet->metrics},
                                                            .sessions = {fleet, &fleet->sessions},
                                                            .notable = {fleet, &fleet->notable},
                                                            .receiverLive = true}),
                      {1440, 1200});
  for (const char* text : {"MISSION CONTROL \u00b7 EDGE", "Fleet Deployments", "LIVE", "2.80%", "-0.40pt",
                           "14 errors \u00b7 512 traces", "142 ms", "-18 ms", "438 ms", "+22 ms", "74%", "74% reporting",
                           "of 200 devices", "147", "RUNTIMES", "4.1% err", "42.6 t/s", "CRITICAL", "6m ago",
                           "ERROR CATEGORIES", "INFERENCE TIMEOUT", "RECENT SESSIONS"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.findLabel("Receiver live").exists());
  EXPECT_EQ(countIdentified(h, "edge-session-row"), 6u);
  // Dividers stand only between rows, so six rows have five.
  EXPECT_EQ(countIdentified(h, "edge-session-divider"), 5u);

  // Four columns of (1440 − 48 − 3 × 24) ÷ 4 = 330; every card is at least 180 high, whatever
  // its content, and no taller than it needs.
  const auto cardFrame = [&](const char* title) {
    // Climbs from the title through its parents and keeps the tallest box that is one column wide.
    // At equal height the outer box wins, and wider ancestors such as the grid itself are passed
    // over.
    ui::Rect card;
    for (ui::Element* e = h.findText(title).element(); e; e = e->parent)
      if (std::abs(e->frame.width - 330) < 0.5 && e->frame.height >= card.height) card = e->frame;
    return card;
  };
  for (const char* title : {"ERROR RATE", "LATENCY", "FLEET COVERAGE", "ERROR CATEGORIES", "THROUGHPUT \u00b7 TODAY",
                            "RECENT SESSIONS"}) {
    const ui::Rect card = cardFrame(title);
    EXPECT_GE(card.height, 180) << title;
    EXPECT_LT(card.height, 400) << title;
  }
  EXPECT_EQ(cardFrame("ERROR RATE").x, 24);
  // The fourth column starts after three columns and their gaps: 24 + 3 × 354 = 1086.
  EXPECT_EQ(cardFrame("RUNTIMES").x, 24 + 3 * (330 + 24));
  EXPECT_GT(cardFrame("ERROR CATEGORIES").y, cardFrame("ERROR RATE").y);  // the fifth card starts the second row
}

TEST(VercelEdgePage, LatencyFiguresNeverBreakInsideTheirNumber) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(kNow);
  auto fleet = std::make_shared<MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
  // 1240 points: four columns of 240, narrower than the two figures side by side need.
  for (double width : {1240.0, 1440.0}) {
    ui::test::Harness h(ui::View(VercelEdgeMissionControlView{.metrics = {fleet, &fleet->metrics},
                                                              .sessions = {fleet, &fleet->sessions},
                                                              .notable = {fleet, &fleet->notable},
                                                              .receiverLive = true}),
                        {width, 1200});
    for (const char* figure : {"142 ms", "438 ms"}) {
      const auto found = h.findText(figure);
      ASSERT_TRUE(found.exists()) << figure << " at " << width;
      // The limit is 44.8 points; a figure wrapped onto a second line would stand taller than
      // that.
      EXPECT_LT(found.frame().height, 28 * 1.6) << figure << " at " << width << ": on one line";
    }
  }
}

TEST(VercelEdgePage, EmptyFleetIdle) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(kNow);
  // Sessions and notable are left unset on purpose: the view has to cope with both missing, not
  // just empty.
  ui::test::Harness h(ui::View(VercelEdgeMissionControlView{.metrics = std::make_shared<MissionControlMetrics>(),
                                                            .receiverLive = false}),
                      {600, 2400});
  for (const char* text : {"IDLE", "0.00%", "+0.00pt", "0 errors \u00b7 0 traces", "\u2014", "0%", "of 0 devices",
                           "0% reporting", "NO ACTIVE INCIDENTS", "+0%", "0.0 t/s", "RECENT SESSIONS"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.findLabel("Receiver idle").exists());
  EXPECT_EQ(h.findAllText("0").size() >= 4, true);  // incident count, spans, agents, coverage figure
  // The heading of the sessions card stays when there is nothing to list; only its rows go.
  EXPECT_EQ(countIdentified(h, "edge-session-row"), 0u);
}

}  // namespace
}  // namespace skorvel::vedge
