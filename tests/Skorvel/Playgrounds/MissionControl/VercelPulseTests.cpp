// The Pulse design: trends, the sparkline walk, ages, latency texts, the feed, the count subtitle,
// focus moves and row labels; then the page over the demo fleet: sorting, keys, search focus,
// reset, a linked feed row and hover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <QColor>
#include <QImage>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseText.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::vpulse {
namespace {

namespace ui = platform::ui;
using ui::test::Found;
using ui::test::Harness;
using ui::test::role;

const Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

// Covers the trend line under the large figures: glyph, magnitude and tone are worked out
// separately from one change and checked one by one.
TEST(VercelPulseText, HeroTrendThresholds) {
  struct Case {
    double delta;
    const char* suffix;
    // When true, a rise is unfavourable, as for error rates and latencies.
    bool invert;
    const char* glyph;
    const char* magnitude;
    PulseTone tone;
  };
  // The arrow starts at exactly 0.05; below that the change is neutral but its size is still
  // printed, so 0.04 gives a dash with "0.04%". The magnitude never has a sign, since the arrow
  // carries it. Percentages keep two decimals and milliseconds none, with halves rounded away from
  // zero: -12.5 gives "13ms".
  for (const Case& c : {Case{0.04, "%", true, "\u2014", "0.04%", PulseTone::neutral},
                        Case{0.05, "%", true, "\u2191", "0.05%", PulseTone::unfavourable},
                        Case{2.5, "%", true, "\u2191", "2.50%", PulseTone::unfavourable},
                        Case{-2.5, "%", true, "\u2193", "2.50%", PulseTone::favourable},
                        Case{-2.5, "%", false, "\u2193", "2.50%", PulseTone::unfavourable},
                        Case{-12.5, "ms", true, "\u2193", "13ms", PulseTone::favourable},
                        Case{-18, "ms", true, "\u2193", "18ms", PulseTone::favourable},
                        Case{0, "ms", true, "\u2014", "0ms", PulseTone::neutral}}) {
    const PulseTrend t = deltaSubtext(c.delta, c.suffix, c.invert);
    EXPECT_EQ(t.glyph, c.glyph) << c.delta;
    EXPECT_EQ(t.magnitude, c.magnitude) << c.delta;
    EXPECT_EQ(t.tone, c.tone) << c.delta;
  }
  // A change that is not a number gets the neutral dash and no arrow.
  EXPECT_EQ(deltaSubtext(std::nan(""), "ms", true).glyph, "\u2014");
  EXPECT_EQ(deltaSubtext(1e300, "ms", true).magnitude, "\u2014");  // beyond int64: a dash
}

TEST(VercelPulseText, FooterTrendThresholds) {
  // Footer changes are fractions, and the flat band ends at 0.005, half a percent. Thus 0.004 is
  // 0.4 percent, which prints as "0%" and must not carry an arrow.
  EXPECT_EQ(footerTrend(0.004, true).glyph + " " + footerTrend(0.004, true).magnitude, "\u2014 0%");
  EXPECT_EQ(footerTrend(-0.004, true).tone, PulseTone::neutral);
  // The limit itself already counts as a change, in both directions.
  EXPECT_EQ(footerTrend(0.005, true).glyph, "\u2191");
  EXPECT_EQ(footerTrend(-0.005, true).glyph, "\u2193");
  EXPECT_EQ(footerTrend(0.12, true).magnitude, "12%");
  // The flag has the opposite sense to the one of deltaSubtext: here true means that a rise is
  // favourable. Swapping the two would turn every tone round.
  EXPECT_EQ(footerTrend(0.12, true).tone, PulseTone::favourable);
  EXPECT_EQ(footerTrend(-0.3, true).magnitude, "30%");
  EXPECT_EQ(footerTrend(-0.3, true).tone, PulseTone::unfavourable);
  EXPECT_EQ(footerTrend(-0.3, false).tone, PulseTone::favourable);
}

TEST(VercelPulseText, SparklineWalk) {
  const auto zero = sparklinePoints(0);
  ASSERT_EQ(zero.size(), 14u);
  // The seed is cut to a whole number before the walk starts, so -0.5 and 0.9 both become 0. NaN
  // and infinity have no whole number and use the walk of 0 as well.
  for (double seed : {-0.5, 0.9, std::nan(""), std::numeric_limits<double>::infinity()}) EXPECT_EQ(sparklinePoints(seed), zero) << seed;
  // Both seeds are cut to 123, so a tiny change in the metric does not redraw the line.
  EXPECT_EQ(sparklinePoints(123.4), sparklinePoints(123.45));
  EXPECT_NE(sparklinePoints(123), zero);
  // Every point stays inside 0.08 to 0.92, which keeps the line off the edges of its box. Negative
  // seeds and one far beyond the int64 range have to obey this too.
  for (double seed : {0.0, 28.0, 142.0, -7.0, 1e30})
    for (double v : sparklinePoints(seed)) {
      EXPECT_GE(v, 0.08);
      EXPECT_LE(v, 0.92);
    }
  // The walk starts near 0.45: the first point may lie between 0.31 and 0.59.
  EXPECT_LE(std::abs(zero[0] - 0.45), 0.14);
}

TEST(VercelPulseText, AgesAndLatencies) {
  // Ages are cut, not rounded, so 59.9 s is "59s" and 25 hours is "1d". A time ahead of now keeps
  // its minus sign here, where the Edge design shows zero.
  for (auto [age, text] : {std::pair{59.9, "59s"}, {60.0, "1m"}, {3599.0, "59m"}, {3600.0, "1h"}, {86400.0, "1d"},
                           {25 * 3600.0, "1d"}, {-30.0, "-30s"}})
    EXPECT_EQ(absoluteTime(kNow - age, kNow), text) << age;
  EXPECT_EQ(absoluteTime(kNow - 1e300, kNow), "\u2014");

  EXPECT_EQ(formatLatency(0.234), "234ms");
  EXPECT_EQ(formatLatency(1.5), "1500ms");
  // 12.5 ms rounds up to 13.
  EXPECT_EQ(formatLatency(0.0125), "13ms");
  EXPECT_EQ(formatLatency(std::nullopt), "\u2014");
  EXPECT_EQ(formatLatency(std::numeric_limits<double>::infinity()), "\u2014");
  // This one cuts instead of rounding: 123.9 ms reads "123ms", where formatLatency would give 124.
  EXPECT_EQ(truncatedMilliseconds(0.1239), "123ms");
  // Rounds like formatLatency but leaves out the unit.
  EXPECT_EQ(roundedMilliseconds(0.2), "200");
  EXPECT_EQ(pulseGrouped(1234567), "1,234,567");
  EXPECT_EQ(pulseGrouped(999), "999");
}

TEST(VercelPulseText, SubtitleAndFocusMoves) {
  // The "3 of 12" form needs both the flag and a count below the total. A filter that hides
  // nothing, a cleared flag and an empty list all give the plain "active" form with the total.
  EXPECT_EQ(sessionsCountSubtitle(3, 12, true, "Ctrl+F"), "3 of 12 \u00b7 Ctrl+F to focus search");
  EXPECT_EQ(sessionsCountSubtitle(12, 12, true, "Ctrl+F"), "12 active \u00b7 click to inspect");
  EXPECT_EQ(sessionsCountSubtitle(3, 12, false, "Ctrl+F"), "12 active \u00b7 click to inspect");
  EXPECT_EQ(sessionsCountSubtitle(0, 0, true, "Ctrl+F"), "0 active \u00b7 click to inspect");

  const std::vector<std::string> ids{"a", "b", "c"};
  struct Case {
    std::optional<std::string> from;
    int step;
    const char* to;
  };
  // Moves wrap at both ends: Down from "c" gives "a", Up from "a" gives "c". An id that is no
  // longer in the list, as after filtering, is treated like no focus at all: Down takes the first
  // row and Up the last.
  for (const Case& c : {Case{std::nullopt, 1, "a"}, Case{std::nullopt, -1, "c"}, Case{"c", 1, "a"}, Case{"a", -1, "c"},
                        Case{"b", 1, "c"}, Case{"gone", 1, "a"}, Case{"gone", -1, "c"}})
    EXPECT_EQ(movedFocus(ids, c.from, c.step), c.to);
  EXPECT_EQ(movedFocus({"x"}, "x", 1), "x");
  EXPECT_EQ(movedFocus({"x"}, "x", -1), "x");
  // With no rows there is nothing to focus, so the result is empty whatever the step.
  EXPECT_FALSE(movedFocus({}, std::nullopt, 1));
}

TEST(VercelPulseText, FeedAndRowLabels) {
  auto fleet = MissionControlPlaygroundData::makeFleet(kNow);
  MissionControlMetrics m;
  m.activeIncidents = {{"i1", Incident::IncidentSeverity::warning, "hot", "d", kNow - 10}};
  // Four copies of one entry, so that only the reason and time set below can account for
  // differences in order and severity.
  std::vector<NotableSession> notable{fleet.notable[0], fleet.notable[0], fleet.notable[0], fleet.notable[0]};
  notable[0].reason = NotableReason::anomaly("odd");
  notable[0].timestamp = kNow - 10;  // ties the incident: the incident first
  notable[1].reason = NotableReason::thermal("warm");
  notable[1].timestamp = kNow - 5;
  notable[2].reason = NotableReason::error("broke");
  notable[2].timestamp = kNow - 50;
  notable[3].reason = NotableReason::highLatency("slow");
  notable[3].timestamp = kNow - 1;
  // The feed merges incidents and notable sessions, newest first. The ages are 1, 5, 10, 10 and 50
  // seconds; at the tie of 10 the incident "hot" comes before "odd".
  const auto items = feedItems(m, notable);
  ASSERT_EQ(items.size(), 5u);
  std::vector<std::string> order;
  for (const auto& i : items) order.push_back(i.description);
  EXPECT_EQ(order, (std::vector<std::string>{"slow", "warm", "hot", "odd", "broke"}));
  // An incident belongs to no single device, so its row is labelled "Fleet" and has no session to
  // open.
  EXPECT_EQ(items[2].device, "Fleet");
  EXPECT_FALSE(items[2].linkedSessionID);
  // For notable sessions the severity follows from the reason: an anomaly is info, an error
  // critical, and both high latency and thermal are warnings.
  EXPECT_EQ(items[3].severity, FeedItem::Severity::info);
  EXPECT_EQ(items[4].severity, FeedItem::Severity::critical);
  EXPECT_EQ(items[0].severity, FeedItem::Severity::warning);
  EXPECT_EQ(items[1].severity, FeedItem::Severity::warning);
  EXPECT_TRUE(feedItems({}, {}).empty());

  SessionSummary s = fleet.sessions[0];
  s.deviceName = "Studio-02";
  s.runtime = TraceRuntimeFilter::mlx;
  s.spanCount = 12;
  s.errorCount = 1;
  s.ttft = 0.25;
  // With no end-to-end time the label must still name the field and read a dash, instead of
  // dropping it.
  s.e2e.reset();
  EXPECT_EQ(rowAccessibilityLabel(s), "Studio-02, MLX, 12 spans, 1 error, TTFT 250ms, end-to-end \u2014");
  // Counts of one use the singular, and zero errors read "no errors", whereas zero spans stay "0
  // spans".
  s.spanCount = 1;
  s.errorCount = 0;
  s.e2e = 1.5;
  EXPECT_EQ(rowAccessibilityLabel(s), "Studio-02, MLX, 1 span, no errors, TTFT 250ms, end-to-end 1500ms");
  s.spanCount = 0;
  s.errorCount = 2;
  EXPECT_EQ(rowAccessibilityLabel(s), "Studio-02, MLX, 0 spans, 2 errors, TTFT 250ms, end-to-end 1500ms");
  // Only the runtime changes between these three checks: MLX is appended to the model name, LM
  // Studio reads "lmstudio" alone, and other falls back to the trace's display name.
  EXPECT_EQ(modelCellText(s), "mistral-7b \u00b7 MLX");
  s.runtime = TraceRuntimeFilter::lmStudio;
  EXPECT_EQ(modelCellText(s), "lmstudio");
  s.runtime = TraceRuntimeFilter::other;
  EXPECT_EQ(modelCellText(s), s.trace.displayName());
}

// The page over the demo fleet.
struct PulsePage {
  // Kept as a member so that tests can compare the page with the data behind it. The view's
  // pointers alias this one and share its ownership.
  std::shared_ptr<MissionControlDemoFleet> fleet =
      std::make_shared<MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
  Harness harness() {
    ui::test::ensureApplication();
    return Harness(ui::View(VercelPulseMissionControlView{.metrics = {fleet, &fleet->metrics},
                                                          .sessions = {fleet, &fleet->sessions},
                                                          .notable = {fleet, &fleet->notable},
                                                          .receiverLive = true}),
                   {1440, 2400});
  }
};

// Finds the table rows by their accessibility hint, since other buttons share the role, and sorts
// them by vertical position. An index therefore means the place on screen. Each call collects the
// rows afresh, so it follows sorting and filtering.
std::vector<Found> pulseRows(Harness& h) {
  std::vector<Found> out;
  for (auto& f : h.findAll(role::button))
    if (f.accessibilityHint() == "Open session detail") out.push_back(f);
  std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) { return a.frame().y < b.frame().y; });
  return out;
}

// Looks at the element and up to seven of its ancestors, because the trait may sit on a wrapper
// around the button. The bound keeps a trait on some distant container from counting for every
// row.
bool pulseHasTrait(const Found& f, const std::string& trait) {
  int depth = 0;
  for (ui::Element* x = f.element(); x && depth < 8; x = x->parent, ++depth)
    if (auto* a = x->node->accessibility(); a && std::ranges::count(a->traits, trait)) return true;
  return false;
}

// Labels are returned, not elements, so that results taken before and after an update can be
// compared. A test that expects a single entry also proves that no second row is selected.
std::vector<std::string> selectedRows(Harness& h) {
  std::vector<std::string> out;
  for (auto& f : pulseRows(h))
    if (pulseHasTrait(f, "selected")) out.push_back(*f.accessibilityLabel());
  return out;
}

// The checked access throws when the row is not there, which fails the test instead of reading
// past the end.
std::string labelOfRow(Harness& h, std::size_t i) { return *pulseRows(h).at(i).accessibilityLabel(); }

TEST(VercelPulsePage, ShowsTheDemoFleet) {
  playgrounds::FixedPlaygroundClock clock(kNow);
  PulsePage p;
  auto h = p.harness();
  for (const char* text : {"Mission Control", "Pulse", "Live", "Last 24h", "ERROR RATE", "2.80", "0.40%", "142", "18ms",
                           "vs. 24h", "Runtime Breakdown", "512 traces \u00b7 4 runtimes", "4.10%", "ERRORS BY CATEGORY",
                           "Activity", "3 incidents \u00b7 4 notable", "Fleet", "Sessions", "12 active \u00b7 click to inspect",
                           "3 ERR", "THROUGHPUT", "DECODE", "\u2193 4%", "INCIDENTS", "active"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.findLabel("Focus session search").exists());
  EXPECT_EQ(pulseRows(h).size(), 12u);
  // The label spells out "percent" for speech, while the value keeps the printed form.
  EXPECT_EQ(h.findLabel("Ollama: 164 traces, error rate 4.10 percent").accessibilityValue(), "4.10%");
}

// Three presses on one header go through descending, ascending and off.
TEST(VercelPulsePage, SortCycleOnAColumn) {
  playgrounds::FixedPlaygroundClock clock(kNow);
  PulsePage p;
  auto h = p.harness();
  const auto value = [&](const char* label) { return h.findLabel(label).accessibilityValue(); };
  EXPECT_EQ(value("Sort by SPANS"), "off");
  const auto spansOfFirst = [&] { return labelOfRow(h, 0); };
  ASSERT_TRUE(h.press("Sort by SPANS"));
  EXPECT_EQ(value("Sort by SPANS"), "descending");
  // A header that was not pressed stays off while SPANS is sorting.
  EXPECT_EQ(value("Sort by ERR"), "off");
  std::int64_t most = 0;
  // The highest count comes from the data, so the test survives a change of the demo numbers.
  for (const auto& s : p.fleet->sessions) most = std::max(most, s.spanCount);
  // The comma and space in front keep a count such as 12 from matching inside 112, and leaving off
  // the final "s" accepts both "1 span" and the plural.
  EXPECT_NE(spansOfFirst().find(", " + std::to_string(most) + " span"), std::string::npos);
  ASSERT_TRUE(h.press("Sort by SPANS"));
  EXPECT_EQ(value("Sort by SPANS"), "ascending");
  ASSERT_TRUE(h.press("Sort by SPANS"));
  for (const char* label : {"Sort by SPANS", "Sort by TTFT", "Sort by E2E", "Sort by AGE", "Sort by ERR"})
    EXPECT_EQ(value(label), "off") << label;
}

TEST(VercelPulsePage, KeysWalkTheRowsAndSearchKeepsItsKeys) {
  playgrounds::FixedPlaygroundClock clock(kNow);
  PulsePage p;
  auto h = p.harness();
  // The section has focus from the start: Down lands on the first row.
  EXPECT_TRUE(h.key(ui::KeyEquivalent::downArrow));
  // One entry is expected, so the move must have selected the first row and no other.
  EXPECT_EQ(selectedRows(h), (std::vector<std::string>{labelOfRow(h, 0)}));
  EXPECT_TRUE(h.key(ui::KeyEquivalent::upArrow));  // wraps to the last
  EXPECT_EQ(selectedRows(h), (std::vector<std::string>{labelOfRow(h, 11)}));
  EXPECT_TRUE(h.key(ui::KeyEquivalent::downArrow));  // and back to the first
  EXPECT_EQ(selectedRows(h), (std::vector<std::string>{labelOfRow(h, 0)}));
  EXPECT_TRUE(h.key(ui::KeyEquivalent::returnKey));  // consumed, changes nothing
  EXPECT_EQ(selectedRows(h), (std::vector<std::string>{labelOfRow(h, 0)}));
  // The table must leave digits unhandled, or the shell could not use them to switch designs.
  EXPECT_FALSE(h.key('5', ui::EventModifiers::none, "5"));  // digits go on to the root

  // Ctrl+F focuses the search field; its keys are not the table's.
  h.key('f', ui::EventModifiers::command);
  EXPECT_TRUE(h.find(role::textField).isFocused());
  h.key(ui::KeyEquivalent::downArrow);  // the field's, not the table's
  h.key(ui::KeyEquivalent::returnKey);
  // The selection is still on the first row, so neither key typed in the field reached the table.
  EXPECT_EQ(selectedRows(h), (std::vector<std::string>{labelOfRow(h, 0)}));
  h.type("zzz");
  EXPECT_TRUE(h.findText("NO SESSIONS MATCH FILTER").exists());
  // The shortcut text comes from the same platform helper as the page's hint, so the check holds
  // on platforms that spell it differently.
  EXPECT_TRUE(h.findText("0 of 12 \u00b7 " + platform::host::commandKeyHint("F") + " to focus search").exists());
  EXPECT_TRUE(pulseRows(h).empty());
}

TEST(VercelPulsePage, ResetKeepsTheSort) {
  playgrounds::FixedPlaygroundClock clock(kNow);
  PulsePage p;
  auto h = p.harness();
  ASSERT_TRUE(h.press("Sort by SPANS"));
  // Noted while the sort is on and before the filter hides the rows, to prove afterwards that the
  // same order is back.
  const std::string first = labelOfRow(h, 0);
  h.key('f', ui::EventModifiers::command);
  h.type("zzz");
  // Reset clears the search only: all twelve rows return, and the count drops its "of" form
  // because nothing is hidden any more.
  ASSERT_TRUE(h.press("Reset session filters"));
  ASSERT_EQ(pulseRows(h).size(), 12u);
  EXPECT_EQ(labelOfRow(h, 0), first);
  EXPECT_EQ(h.findLabel("Sort by SPANS").accessibilityValue(), "descending");
  EXPECT_TRUE(h.findText("12 active \u00b7 click to inspect").exists());
}

TEST(VercelPulsePage, LinkedFeedRowAndClickFocusTheSession) {
  playgrounds::FixedPlaygroundClock clock(kNow);
  PulsePage p;
  auto h = p.harness();
  const NotableSession& n = p.fleet->notable.at(0);
  // The feed row is pressed through its reason text and selects the linked session in the table.
  ASSERT_TRUE(h.press(n.reason.description));
  const auto selected = selectedRows(h);
  ASSERT_EQ(selected.size(), 1u);
  // The comma after the name rules out a device whose name merely begins the same way.
  EXPECT_TRUE(selected[0].starts_with(n.deviceName + ", ")) << selected[0];

  // A click on a row moves the focus there; it stays after the pointer leaves.
  const Found third = pulseRows(h).at(2);
  // The text is copied before the click, so the comparison below does not depend on an element
  // that the update may have changed.
  const std::string thirdLabel = *third.accessibilityLabel();
  h.click(third.frame().center());
  h.unhover();
  EXPECT_EQ(selectedRows(h), (std::vector<std::string>{thirdLabel}));
  EXPECT_TRUE(h.key(ui::KeyEquivalent::downArrow));  // the click gave the section the keys
  // The clicked row is index 2, so Down has to continue from there to index 3, not start again at
  // the top.
  EXPECT_EQ(selectedRows(h), (std::vector<std::string>{labelOfRow(h, 3)}));
}

// Whether the row's leading stripe shows: the pixel just inside its left edge is not black.
bool stripeShows(Harness& h, const Found& row) {
  // Rendered at scale 1, so that frame coordinates can be used as pixel positions. The column read
  // is that of the image, so the row has to reach the window's left edge.
  const QImage image = h.render(1);
  const QColor c = image.pixelColor(1, int(row.frame().center().y));
  // The brightest channel is compared, so a stripe of any hue counts, while a nearly black
  // background stays below 60 of 255.
  return std::max({c.red(), c.green(), c.blue()}) > 60;
}

TEST(VercelPulsePage, HoverMovesTheHighlight) {
  playgrounds::FixedPlaygroundClock clock(kNow);
  PulsePage p;
  auto h = p.harness();
  auto rows = pulseRows(h);
  ASSERT_GE(rows.size(), 2u);
  const Found a = rows[0], b = rows[1];
  // The starting state is checked first, since otherwise a stripe that is always drawn would pass
  // the next check.
  EXPECT_FALSE(stripeShows(h, a));
  h.hover(a.frame().center());
  EXPECT_TRUE(stripeShows(h, a));
  h.hover(b.frame().center());
  EXPECT_TRUE(stripeShows(h, b));
  // The earlier row has to lose its stripe as the next one gains it, so at most one of the two is
  // lit.
  EXPECT_FALSE(stripeShows(h, a));
  h.unhover();
  EXPECT_FALSE(stripeShows(h, b));
  EXPECT_TRUE(selectedRows(h).empty());  // hover adds no trait
}

TEST(VercelPulsePage, NarrowWindowClipsTheTableNotThePage) {
  playgrounds::FixedPlaygroundClock clock(kNow);
  PulsePage p;
  ui::test::ensureApplication();
  Harness h(ui::View(VercelPulseMissionControlView{.metrics = {p.fleet, &p.fleet->metrics},
                                                   .sessions = {p.fleet, &p.fleet->sessions},
                                                   .notable = {p.fleet, &p.fleet->notable},
                                                   .receiverLive = true}),
            {900, 1800});
  // The title starts at 62, which is the page margin of 40 plus 22. If the wide table stretched or
  // shifted the page, this and the next two positions would move.
  EXPECT_DOUBLE_EQ(h.findText("Mission Control").frame().x, 40 + 14 + 8);
  EXPECT_DOUBLE_EQ(h.findText("Runtime Breakdown").frame().x, 40);
  // The right margin holds as well: the text has to end by 860, with half a point allowed for
  // layout rounding.
  EXPECT_LE(h.findText("Last 24h").frame().maxX(), 900 - 40 + 0.5);
}

TEST(VercelPulsePage, EmptyFleetIdle) {
  playgrounds::FixedPlaygroundClock clock(kNow);
  ui::test::ensureApplication();
  Harness h(ui::View(VercelPulseMissionControlView{.metrics = std::make_shared<MissionControlMetrics>(), .receiverLive = false}),
            {1440, 1600});
  for (const char* text : {"Idle", "0.00", "1 traces \u00b7 0 runtimes", "0 incidents \u00b7 0 notable", "0 active \u00b7 click to inspect",
                           "\u2014 0%", "of 0 reporting", "0 tools \u00b7 0 models"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_EQ(h.findAllText("\u2014").size(), 5u);  // two medians without samples, three flat trends
  // That message is for a search without hits; a fleet with no sessions at all must not blame a
  // filter.
  EXPECT_FALSE(h.findText("NO SESSIONS MATCH FILTER").exists());
  // Without rows the table has nowhere to move the focus, so it leaves the key unhandled.
  EXPECT_FALSE(h.key(ui::KeyEquivalent::downArrow));
}

}  // namespace
}  // namespace skorvel::vpulse
