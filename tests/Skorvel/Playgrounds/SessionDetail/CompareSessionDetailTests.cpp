// The compare design: peer sets, percentiles, differences, rug bounds and texts, and the screen
// over a small fleet (a related card picks its session).
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Playgrounds/SessionDetail/CompareSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"
#include "tests/Skorvel/Playgrounds/SessionDetail/SessionDetailFixtures.h"

namespace skorvel::test {
namespace {

namespace ui = platform::ui;
using Compare = CompareSessionDetailView;

// The share of samples at or below the value, as a whole percent: for 200 among 100, 200 and 300
// that is 2 of 3, or 67. A value equal to the largest sample gives 100, and one below all samples
// gives 0.
TEST(CompareModel, PercentileCountsSamplesAtOrBelow) {
  EXPECT_EQ(Compare::percentile({100, 200, 300}, 200), 67);
  EXPECT_EQ(Compare::percentile({100, 200, 300}, 300), 100);
  EXPECT_EQ(Compare::percentile({100, 200, 300, 400}, 300), 75);
  EXPECT_EQ(Compare::percentile({100, 200, 300}, 50), 0);
  EXPECT_EQ(Compare::percentile({100, 200, 300, 400, 500, 600, 700, 800}, 100), 13);  // 12.5 rounds up
  // No samples, or no value to rank, gives no percentile at all, which is different from the 0 of
  // a value below every sample.
  EXPECT_EQ(Compare::percentile({}, 50), std::nullopt);
  EXPECT_EQ(Compare::percentile({100}, std::nullopt), std::nullopt);
}

TEST(CompareModel, DifferenceTonesAndSignedTexts) {
  using Tone = Compare::Difference::Tone;
  // The expected values are the tone and the two texts for one value set against the median p50.
  // Lower is better, since these are times.
  struct Case {
    double value, p50;
    Tone tone;
    const char *ms, *percent;
  };
  // Up to 5 % of p50 either way counts as even: 210 against 200 is exactly 5 % and even, 211 is
  // 5.5 % and worse. The tone uses the unrounded figures, and the text then rounds 5.5 to 6 and
  // -1.5 to -2. A p50 of 0 gives 0 % instead of a division by zero but keeps the worse tone. A
  // difference of -0.4 ms reads +0, never -0.
  for (const Case& c : {Case{210, 200, Tone::even, "+10 ms", "(+5%)"}, Case{211, 200, Tone::worse, "+11 ms", "(+6%)"},
                        Case{189, 200, Tone::better, "-11 ms", "(-6%)"}, Case{200, 200, Tone::even, "+0 ms", "(+0%)"},
                        Case{50, 0, Tone::worse, "+50 ms", "(+0%)"}, Case{199.6, 200, Tone::even, "+0 ms", "(+0%)"},
                        Case{197, 200, Tone::even, "-3 ms", "(-2%)"}}) {
    const auto d = Compare::difference(c.value, c.p50);
    EXPECT_EQ(d.tone, c.tone) << c.value << " vs " << c.p50;
    EXPECT_EQ(Compare::differenceText(d.ms), c.ms) << c.value << " vs " << c.p50;
    EXPECT_EQ(Compare::relativeText(d.percent), c.percent) << c.value << " vs " << c.p50;
  }
}

TEST(CompareModel, RugBoundsTapeAndTexts) {
  struct Case {
    std::vector<double> samples;
    const char *lower, *upper;
  };
  // The bounds are 0.85 times the smallest and 1.15 times the largest sample, and labels drop the
  // fraction. 1.15 has no exact double, so 100 * 1.15 lands just under 115 and reads 114, as 400 *
  // 1.15 reads 459. A negative lower bound is held at 0. The samples need not be sorted: 400 and
  // 10 give 8.5 and about 460.
  for (const Case& c : {Case{{100}, "85", "114"}, Case{{2, 2, 2}, "1", "2"}, Case{{0, 0}, "0", "1"}, Case{{120, 300}, "102", "345"},
                        Case{{400, 10}, "8", "459"}, Case{{-5, 3}, "0", "3"}}) {
    const auto b = Compare::rugBounds(c.samples);
    EXPECT_EQ(Compare::boundLabel(b.lower, ""), c.lower) << c.samples.front();
    EXPECT_EQ(Compare::boundLabel(b.upper, ""), c.upper) << c.samples.front();
    // Equal samples would give a narrow or empty range: three samples of 2 span only 1.7 to 2.3.
    // The range is widened to at least 1, so it can be used as a divisor.
    EXPECT_GE(b.upper - b.lower, 1);
  }
  EXPECT_EQ(Compare::boundLabel(1e300, " ms"), "\u2014");
  // Cells share the width left after gaps of 1 between them: four cells in 300 give (300 - 3) / 4
  // = 74.25. For 200 cells that would be about 0.5, so the width is held at 2. No cells counts as
  // one cell of full width.
  EXPECT_EQ(Compare::tapeCellWidth(300, 200), 2);
  EXPECT_DOUBLE_EQ(Compare::tapeCellWidth(300, 4), 74.25);
  EXPECT_EQ(Compare::tapeCellWidth(300, 0), 300);
  EXPECT_EQ(Compare::failureSummary(4, 44), "4 of 44 spans failed");
  EXPECT_EQ(Compare::failureSummary(0, 1), "0 of 1 span failed");
  // The total is raised to at least 1, so an empty trace reads like a trace with one span.
  // Singular or plural follows the total, not the failures.
  EXPECT_EQ(Compare::failureSummary(0, 0), "0 of 1 span failed");
  EXPECT_EQ(Compare::peerText(1, TraceRuntimeFilter::ollama), "vs 1 Ollama peer");
  EXPECT_EQ(Compare::peerText(0, TraceRuntimeFilter::mlx), "vs 0 MLX peers");
  EXPECT_EQ(Compare::devicePeerCountText(1), "1 session \u00B7 last 24h");
  EXPECT_EQ(Compare::devicePeerCountText(0), "0 sessions \u00B7 last 24h");
  EXPECT_EQ(sessiondetail::deviceClassLabel(DeviceClass::unknown), "Device");
}

TEST(DesignChrome, AccentStatusAndShortID) {
  namespace C = designchrome;
  struct Case {
    std::int64_t errors;
    std::optional<double> ttft, e2e;
    const char* word;
  };
  // Errors are looked at first and decide alone, even with fast times. Without errors, either
  // measure can degrade the session, from 0.2 s for the first token and 0.6 s end to end, both
  // bounds included. Missing measures count as healthy.
  for (const Case& c : {Case{1, 0.1, 0.1, "1 ERROR"}, Case{12, std::nullopt, std::nullopt, "12 ERRORS"},
                        Case{0, 0.2, std::nullopt, "DEGRADED"}, Case{0, 0.199, 0.6, "DEGRADED"},
                        Case{0, 0.1999, 0.5999, "HEALTHY"}, Case{0, std::nullopt, std::nullopt, "HEALTHY"}}) {
    auto s = fixtureSession({.id = "s", .errors = c.errors, .ttft = c.ttft, .e2e = c.e2e});
    EXPECT_EQ(C::statusLook(s).word, c.word);
    // The expected accent follows from the same case as the word: errors give critical, a degraded
    // session amber and a healthy one cyan, so the two functions must stay in step.
    const ui::Color accent = c.errors ? C::critical : (std::string(c.word) == "DEGRADED" ? C::amber : C::cyan);
    EXPECT_EQ(C::sessionAccent(s), accent) << c.word;
  }
  // Dashes are dropped before the first eight characters are taken. An id shorter than that stays
  // whole and is not padded.
  EXPECT_EQ(C::shortTraceID("4f1c-9a2e-77b0"), "4f1c9a2e");
  EXPECT_EQ(C::shortTraceID("abcde"), "abcde");
  EXPECT_EQ(C::errorSeverity(2), ObservatoryThresholdSeverity::warning);
  EXPECT_EQ(C::errorSeverity(3), ObservatoryThresholdSeverity::critical);
  // 0.1996 s would read as 200 ms, yet the severity compares the unrounded value with the 0.2 s
  // bound and stays nominal.
  EXPECT_EQ(C::ttftSeverity(0.1996), ObservatoryThresholdSeverity::nominal);
}

TEST(CompareModel, PeerSetsAndRelatedSessions) {
  std::vector<SessionSummary> fleet;
  fleet.push_back(fixtureSession({.id = "me", .device = "Phone A", .minutesAgo = 30}));
  // The seven peers share the session's runtime but not its device. All are 10 minutes old except
  // peer3 at 1 minute, so the order below tests both the sort by age and the order among equals.
  for (int i = 0; i < 7; ++i)
    fleet.push_back(fixtureSession({.id = "peer" + std::to_string(i), .device = "Other", .minutesAgo = double(i == 3 ? 1 : 10)}));
  fleet.push_back(fixtureSession({.id = "same-device", .device = "Phone A", .runtime = TraceRuntimeFilter::mlx, .minutesAgo = 0}));
  fleet.push_back(fixtureSession({.id = "case", .device = "phone a", .runtime = TraceRuntimeFilter::mlx, .minutesAgo = 0}));
  auto all = std::make_shared<const std::vector<SessionSummary>>(fleet);
  MissionControlMetrics metrics;
  // The metrics hold figures for MLX only, while the session runs on another runtime. runtimeStats
  // must then give nothing rather than the figures of the wrong runtime.
  metrics.runtimeBreakdown = {RuntimeStats{TraceRuntimeFilter::mlx, 3, 0.1, 0.2, 0.5}};
  Compare v{.session = fleet[0], .metrics = std::make_shared<const MissionControlMetrics>(metrics), .allSessions = all};
  EXPECT_EQ(v.runtimeStats(), std::nullopt);
  EXPECT_EQ(v.runtimePeers().size(), 8u);  // itself included
  EXPECT_EQ(v.devicePeers().size(), 8u);
  std::string ids;
  // Cuts off the fixed start that the fixture puts before each id, so the expected text holds just
  // the labels given above.
  for (const auto& s : v.relatedSessions()) ids += s.id().substr(14) + " ";
  // Newest first, equal ages in the fleet's order, six at most; "phone a" differs in case.
  EXPECT_EQ(ids, "same-device peer3 peer0 peer1 peer2 peer4 ");
}

TEST(CompareScreen, ShowsTheBandsAndARelatedCardPicksItsSession) {
  ui::test::ensureApplication();
  auto fleet = fixtureFleet();
  std::vector<std::string> picked;
  // This session has no other session on its runtime, so the first screen shows the singleton
  // text. The callback writes into picked, which both harnesses share through the captured
  // reference.
  Compare v{.session = (*fleet->orderedSessions)[0],
            .metrics = fleet->metrics,
            .notable = fleet->notable,
            .allSessions = fleet->allSessions,
            .onClose = [] {},
            .onSelectSession = [&](const SessionSummary& s) { picked.push_back(s.id()); }};
  ui::test::Harness h(ui::View(v), {1600, 1000});
  for (const char* text : {"Compare", "\u00B7 n=1", "2 ERRORS", "TTFT", "E2E", "ERRORS", "2 of 2 spans failed",
                           "Ollama on iPhone", "1 session \u00B7 last 24h", "vs 1 Ollama peer", "\u2014 singleton session \u2014"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.findText("100.0%").exists());  // both spans failed

  // A session sharing its runtime is related; its card picks it.
  auto withPeer = std::make_shared<std::vector<SessionSummary>>(*fleet->allSessions);
  // A copy of the fleet's list is extended, since the fixture's own list is shared. The new
  // session has another device name and is related only through the runtime.
  withPeer->push_back(fixtureSession({.id = "buddy", .device = "Buddy Phone", .minutesAgo = 3}));
  v.allSessions = withPeer;
  ui::test::Harness h2(ui::View(v), {1600, 1000});
  ASSERT_TRUE(h2.press("Related session Buddy Phone, Ollama"));
  // The list holds exactly one id, which shows that the press fired once and that merely building
  // the two screens picked nothing.
  EXPECT_EQ(picked, (std::vector<std::string>{fixtureID("buddy")}));
  EXPECT_TRUE(h2.findText("\u00B7 n=2").exists());
}

}  // namespace
}  // namespace skorvel::test
