// The Observatory design: the seeded starfield, the star model and its scale, the axis ticks, the
// corner texts, and the chart over demo data.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Services/HostName.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/ObservatoryDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/ObservatoryModel.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::observatory {
namespace {

DashboardSession sessionOf(std::vector<double> latencies, std::optional<std::string> model = std::nullopt) {
  DashboardSession s;
  s.id = "s";
  s.device.name = "Device";
  for (double ms : latencies) s.inferenceSamples.push_back({.latencyMs = ms, .modelName = model});
  return s;
}

TEST(ObservatoryStarfield, SplitMix64DrawsFromTheSeed) {
  SplitMix64 g;
  for (double expected : {0.2176081045935947, 0.40168991676157806, 0.83739558874337, 0.5025121876899288})
    EXPECT_DOUBLE_EQ(g.next(), expected);
}

TEST(ObservatoryStarfield, StarZeroAndTheFieldAtTimeZero) {
  const auto stars = starfield({1440, 900}, 0);
  ASSERT_EQ(stars.size(), 280u);
  EXPECT_NEAR(stars[0].rect.x, 313.23, 0.01);
  EXPECT_NEAR(stars[0].rect.y, 361.52, 0.01);
  EXPECT_NEAR(stars[0].rect.width, 1.472, 0.001);
  EXPECT_NEAR(stars[0].opacity, 0.594, 0.001);
  EXPECT_FALSE(stars[0].warm);
  int warm = 0;
  for (const auto& s : stars) {
    warm += s.warm;
    EXPECT_GE(s.opacity, 0.25 - 1e-12);
    EXPECT_LE(s.opacity, 0.95 + 1e-12);
  }
  EXPECT_EQ(warm, 70);
  // The same stars every pass; only twinkle and sway move.
  const auto later = starfield({1440, 900}, 5);
  EXPECT_EQ(later[7].rect.y, stars[7].rect.y);
  EXPECT_NE(later[7].opacity, stars[7].opacity);
}

TEST(ObservatoryStars, KindsByLatency) {
  struct Case {
    double ms;
    StarKind kind;
  };
  for (const Case& c : {Case{400, StarKind::good}, Case{400.01, StarKind::slow}, Case{650, StarKind::slow},
                        Case{650.5, StarKind::error}, Case{0, StarKind::good}})
    EXPECT_EQ(starKind(c.ms), c.kind) << c.ms;
}

TEST(ObservatoryStars, ThreeHundredMillisecondsAloneSitsAtTheTop) {
  const std::vector sessions{sessionOf({300})};
  const auto constellations = buildConstellations(sessions, {1440, 900});
  ASSERT_EQ(constellations.size(), 1u);
  ASSERT_EQ(constellations[0].stars.size(), 1u);
  const StarPoint& star = constellations[0].stars[0];
  EXPECT_NEAR(star.position.x, 535, 1e-9);  // a single sample sits half a spread left, sin(0) moves nothing
  EXPECT_NEAR(star.position.y, 200, 1e-9);
  EXPECT_DOUBLE_EQ(star.brightness, 1);
  EXPECT_EQ(star.label, "300ms");
  EXPECT_EQ(constellations[0].subtitle, "\u2014 \u00B7 1 inferences");
  EXPECT_TRUE(buildConstellations({}, {1440, 900}).empty());
}

TEST(ObservatoryStars, ScaleDefaultsAndFloors) {
  const LatencyScale none = latencyScale({});
  EXPECT_EQ(none.lo, 50);
  EXPECT_EQ(none.hi, 1000);
  const std::vector zeroes{sessionOf({0, -5, 0.5})};
  const LatencyScale floor = latencyScale(zeroes);
  EXPECT_EQ(floor.lo, 1);
  EXPECT_EQ(floor.hi, 2);
  EXPECT_EQ(floor.t(-5), 0);
  const std::vector demo = makeDashboardDemoSessions(0);
  EXPECT_EQ(subtitleFor(demo[0]), "llama-3.1-8b-instruct \u00B7 8 inferences");
  EXPECT_EQ(subtitleFor(demo[4]), "\u2014 \u00B7 8 inferences");
}

TEST(ObservatoryStars, SmallWindowsClampTheGeometryToZero) {
  const std::vector sessions{sessionOf({100, 1000}), sessionOf({200})};
  const auto g = plotGeometry({300, 300}, sessions.size());
  EXPECT_EQ(g.columnWidth, 0);
  EXPECT_EQ(g.spread, 0);
  EXPECT_EQ(g.plotHeight, 0);
  for (const auto& c : buildConstellations(sessions, {300, 300}))
    for (const auto& s : c.stars) {
      EXPECT_GE(s.position.x, 0);
      EXPECT_EQ(s.position.y, 200);
    }
}

TEST(ObservatoryAxis, TicksOnTheLogScale) {
  const std::vector wide{sessionOf({100, 1000})};
  struct Case {
    const char* label;
    double y;
  };
  const auto ticks = axisTicks(wide, {1440, 900});
  ASSERT_EQ(ticks.size(), 4u);
  const Case expected[] = {{"100 ms", 200}, {"250 ms", 391.0}, {"500 ms", 535.5}, {"1 s", 680}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ticks[i].label, expected[i].label);
    EXPECT_NEAR(ticks[i].y, expected[i].y, 0.1) << expected[i].label;
  }
  const std::vector narrow{sessionOf({120, 300})};
  const auto clamped = axisTicks(narrow, {1440, 900});
  EXPECT_EQ(clamped[0].y, 200);
  EXPECT_EQ(clamped[2].y, 680);
  EXPECT_EQ(clamped[3].y, 680);
}

TEST(ObservatoryCorners, Texts) {
  // 30 December 2024, noon UTC, a Monday.
  EXPECT_EQ(dateline(1'735'560'000 - 978'307'200, "UTC"), "MONDAY \u00B7 30 DECEMBER 2024");
  const DashboardMetrics demo = makeDashboardDemoMetrics();
  EXPECT_EQ(volumeLine(demo), "VOL. 1284 \u00B7 ISSUE 18432");
  EXPECT_EQ(coordinates(demo), "RA 17.40\u00B0  \u00B7  DEC 51.20\u00B0");
  EXPECT_EQ(coordinates(DashboardMetrics{}), "RA 0.00\u00B0  \u00B7  DEC 0.00\u00B0");
  EXPECT_EQ(peakLine(demo), "Peak GPU 87%   \u00B7   Peak MEM 5120 MB");
  EXPECT_EQ(observedFrom("studio.local"), "OBSERVED FROM STUDIO");
  EXPECT_EQ(observedFrom("a.local.b.local"), "OBSERVED FROM A.B");
  EXPECT_EQ(observedFrom("..locallocal"), "OBSERVED FROM .LOCAL");  // one pass, like a replacement
  EXPECT_EQ(observedFrom("box"), "OBSERVED FROM BOX");
  EXPECT_EQ(instrumentReadings(demo)[3].value, "43 t/s");
}

TEST(ObservatoryPage, ShowsTheMarginaliaOverDemoData) {
  platform::ui::test::ensureApplication();
  platform::services::setHostNameLookupForTesting([] { return std::string("orbit.local"); });
  playgrounds::FixedPlaygroundClock clock(1'735'560'000 - 978'307'200);
  for (bool live : {true, false}) {
    platform::ui::test::Harness h(platform::ui::View(ObservatoryDashboardView{
                                      .metrics = makeDashboardDemoMetrics(), .sessions = makeDashboardDemoSessions(0), .receiverLive = live}),
                                  {1440, 900});
    h.settle();
    for (const char* text : {"VOL. 1284 \u00B7 ISSUE 18432", "RA 17.40\u00B0  \u00B7  DEC 51.20\u00B0", "OBSERVED FROM ORBIT",
                             "ORRIN TABLET", "Celestial Chart of Inference", "INSTRUMENT READINGS", "318ms"})
      EXPECT_TRUE(h.findText(text).exists()) << text;
    EXPECT_TRUE(h.findText(live ? "TRANSMISSION LIVE" : "TRANSMISSION DARK").exists());
  }
  platform::services::setHostNameLookupForTesting({});
}

// The starfield's tick paints the window afresh (its stars lie all over it) between two kept
// pictures, the opaque sky copied under it and the chart laid over it, 20 times a second.
TEST(ObservatoryPage, TheStarfieldTicksTwentyTimesASecondOverAKeptSky) {
  platform::ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(1'735'560'000 - 978'307'200);
  platform::ui::test::Harness h(platform::ui::View(ObservatoryDashboardView{
                                    .metrics = makeDashboardDemoMetrics(), .sessions = makeDashboardDemoSessions(0), .receiverLive = true}),
                                {1440, 900});
  h.settle();
  const std::uint64_t opaqueBefore = platform::ui::keptOpaquePicturesMade();
  const int painted = h.runAsWindow(1).painted;
  EXPECT_NEAR(painted, 20, 1);
  EXPECT_GT(platform::ui::keptOpaquePicturesMade(), opaqueBefore);
}

TEST(ObservatoryCaptions, LinesBreakInTwoAtABlankOrAfterTheLastSeparator) {
  struct Case {
    std::string text, title, subtitle;
  };
  for (const Case& c : {Case{"VEGA SIMULATOR", "VEGA\nSIMULATOR", "VEGA SIMULATOR"},
                        Case{"MACBOOK PRO M3 MAX", "MACBOOK\nPRO M3 MAX", "MACBOOK PRO M3 MAX"}, Case{"ORRIN", "ORRIN", "ORRIN"},
                        Case{"llama-3.1-8b-instruct \u00B7 8 inferences", "llama-3.1-8b-instruct\n\u00B7 8 inferences",
                             "llama-3.1-8b-instruct \u00B7\n8 inferences"},
                        Case{"a \u00B7 b \u00B7 3 inferences", "a \u00B7 b \u00B7 3\ninferences", "a \u00B7 b \u00B7\n3 inferences"},
                        Case{"", "", ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(titleInTwoLines(c.text), c.title);
    EXPECT_EQ(subtitleInTwoLines(c.text), c.subtitle);
  }
}

// Each caption reads whole in its 220-point block: on one line where its neighbours leave room,
// else broken in two, never narrowed into more lines or cut; the demo's close columns keep
// neighbouring captions apart down to the window's least size.
TEST(ObservatoryCaptions, CaptionsReadWholeAndKeepClearOfTheirNeighbours) {
  namespace ui = platform::ui;
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(1'735'560'000 - 978'307'200);
  struct Case {
    ui::Size size;
    std::size_t sessions;  // the first of the demo's
  };
  const auto demo = makeDashboardDemoSessions(0);
  ASSERT_GE(demo.size(), 9u);
  for (const Case& c : {Case{{1280, 800}, demo.size()}, Case{{1440, 900}, demo.size()}, Case{{1920, 1200}, demo.size()}, Case{{1440, 900}, 2}}) {
    SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << ", " << c.sessions << " sessions");
    const std::vector<DashboardSession> sessions(demo.begin(), demo.begin() + long(c.sessions));
    ui::test::Harness h(ui::View(ObservatoryDashboardView{.metrics = makeDashboardDemoMetrics(), .sessions = sessions, .receiverLive = true}),
                        c.size);
    h.settle();
    const double labelRowY = c.size.height - 202;
    std::vector<ui::VisibleText> captions;
    for (const auto& t : ui::visibleTexts(h.host()))
      if (std::abs(t.frame.center().y - labelRowY) < 30 && t.frame.x > 100 && t.frame.maxX() < c.size.width - 300) captions.push_back(t);
    ASSERT_EQ(captions.size(), 2 * c.sessions);
    for (std::size_t i = 0; i < captions.size(); ++i) {
      EXPECT_FALSE(captions[i].drawnCut) << captions[i].text << " drawn as " << *captions[i].drawnCut;
      EXPECT_LE(captions[i].frame.height, 2 * 14) << captions[i].text;  // two lines at most
      for (std::size_t j = i + 1; j < captions.size(); ++j)
        EXPECT_FALSE(captions[i].frame.intersects(captions[j].frame)) << captions[i].text << " over " << captions[j].text;
    }
    if (c.sessions == 2) {
      for (const auto& t : captions) EXPECT_LT(t.frame.height, 14) << t.text;  // room to spare: one line each
    }
  }
}

}  // namespace
}  // namespace skorvel::observatory
