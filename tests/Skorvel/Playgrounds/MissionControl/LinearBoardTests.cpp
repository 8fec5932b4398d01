// The Linear Board: lane boundaries and order, delta glyphs, figure texts, ages, the synthetic
// sparkline, and the board over the demo fleet.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/LinearBoard/LinearBoardMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearBoard/LinearBoardModel.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::linearboard {
namespace {

namespace ui = platform::ui;
// Every age in these tests is taken from this fixed instant, so no expected text depends on the
// machine's clock.
const Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

// Works on a copy of a demo session, so the id stays that of the base and the tests can tell
// results apart by id. A negative age puts the timestamp after kNow.
SessionSummary session(const SessionSummary& base, std::int64_t errors, double age) {
  SessionSummary s = base;
  s.errorCount = errors;
  s.timestamp = kNow - age;
  return s;
}

TEST(LinearBoardModel, LanesByErrorsAndAgeNewestFirst) {
  const auto fleet = MissionControlPlaygroundData::makeFleet(kNow);
  const auto& base = fleet.sessions[0];
  struct Case {
    std::int64_t errors;
    double age;
    Lane lane;
  };
  // Errors decide before age does: three or more fail and one or two degrade, even at 99999
  // seconds old. Only a count of zero or less lets the age choose, with 300 seconds still live and
  // 301 resolved. A count of -2 behaves like 0, and a timestamp in the future counts as live.
  for (const Case& c : {Case{3, 10, Lane::failed}, Case{7, 99999, Lane::failed}, Case{1, 10, Lane::degraded},
                        Case{2, 99999, Lane::degraded}, Case{0, 300, Lane::live}, Case{0, 301, Lane::resolved},
                        Case{0, -50, Lane::live}, Case{-2, 10, Lane::live}, Case{-2, 400, Lane::resolved}})
    EXPECT_EQ(laneFor(session(base, c.errors, c.age), kNow), c.lane) << c.errors << " " << c.age;

  // No errors and ages past 300 seconds put all three into one lane, so only the order within it
  // is tested. The newest is passed last, so the expected result needs a real sort, and a stable
  // one for the tie.
  auto a = session(fleet.sessions[1], 0, 500);
  auto b = session(fleet.sessions[2], 0, 500);  // same time: input order holds
  auto newer = session(fleet.sessions[3], 0, 400);
  auto lanes = laneBuckets({a, b, newer}, kNow);
  const auto& resolved = lanes[static_cast<std::size_t>(Lane::resolved)];
  ASSERT_EQ(resolved.size(), 3u);
  EXPECT_EQ(resolved[0].id(), newer.id());
  EXPECT_EQ(resolved[1].id(), a.id());
  EXPECT_EQ(resolved[2].id(), b.id());
  EXPECT_TRUE(lanes[0].empty());
}

TEST(LinearBoardModel, DeltasFiguresAgesAndSparkline) {
  struct DeltaCase {
    double delta;
    const char* text;
    DeltaTone tone;
    const char* label;
  };
  // A change of 0.00005 is 0.005%, which reads as 0.0% and gets the neutral dot, yet its label
  // still says up. A delta of 1.5 is printed as a plain number, while -0.123 is scaled to 12.3%.
  // The arrow carries the sign, so the digits have none.
  for (const DeltaCase& c : {DeltaCase{0.00005, "\u00b70.0%", DeltaTone::faint, "Delta up 0.0%"},
                             DeltaCase{1.5, "\u25B21.5", DeltaTone::bad, "Delta up 1.5"},
                             DeltaCase{-0.123, "\u25BC12.3%", DeltaTone::good, "Delta down 12.3%"}}) {
    const auto look = boardDelta(c.delta, true);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.tone, c.tone) << c.delta;
    EXPECT_EQ(look.accessibilityLabel, c.label);
  }
  // The second argument says whether a rise is bad. With false a rise turns good, where the 1.5
  // above was bad.
  EXPECT_EQ(boardDelta(0.2, false).tone, DeltaTone::good);
  // Latency deltas arrive in seconds and read in milliseconds, as across the gallery.
  EXPECT_EQ(boardDelta(-0.018, true, true).text, "\u25BC18ms");
  EXPECT_EQ(boardDelta(0.022, true, true).text, "\u25B222ms");
  EXPECT_EQ(boardDelta(-0.018, true, true).accessibilityLabel, "Delta down 18ms");

  EXPECT_EQ(formatSeconds(1.5), "1.50s");
  EXPECT_EQ(formatSeconds(0.2344), "234ms");
  // The unit is picked before rounding: 0.9996 is below one second, so it stays in milliseconds
  // and rounds to 1000ms, not 1.00s.
  EXPECT_EQ(formatSeconds(0.9996), "1000ms");
  EXPECT_EQ(formatSeconds(1.0), "1.00s");
  EXPECT_EQ(formatSeconds(std::nullopt), "\u2014");
  EXPECT_EQ(latencyLabel(std::nullopt), "\u2014");

  struct AgeCase {
    double age;
    const char* text;
  };
  // Ages are cut, not rounded, so 59.9 reads 59s. The exact limits 60, 3600 and 86400 belong to
  // the larger unit, and a future timestamp reads as 0s.
  for (const AgeCase& c : {AgeCase{59.9, "59s ago"}, AgeCase{60, "1m ago"}, AgeCase{3599, "59m ago"}, AgeCase{3600, "1h ago"},
                           AgeCase{86399, "23h ago"}, AgeCase{86400, "1d ago"}, AgeCase{-5, "0s ago"}})
    EXPECT_EQ(ageString(kNow - c.age, kNow), c.text) << c.age;

  // Neighbouring values differ by +0.185 or -0.315, a steady step that wraps round in a band 0.5
  // wide. A change to the seeding or the step shows up here.
  const std::vector<double> abc{0.77, 0.455, 0.64, 0.325, 0.51, 0.695, 0.38, 0.565, 0.75, 0.435, 0.62, 0.305};
  const auto samples = makeSamples("abc", 1.0);
  ASSERT_EQ(samples.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(samples[i], abc[i], 1e-9) << i;
  EXPECT_NEAR(makeSamples("abc", std::nullopt)[0], 0.56, 1e-9);
  for (double v : makeSamples("abc", std::nullopt)) EXPECT_GE(v, 0.15);
  // Latency stops shaping the samples at both ends: 0.01 gives what 0.05 gives, and 5 gives what
  // 2.0 gives.
  EXPECT_EQ(makeSamples("abc", 0.01), makeSamples("abc", 0.05));
  EXPECT_EQ(makeSamples("abc", 5), makeSamples("abc", 2.0));
  EXPECT_EQ(deviceClassLabel(DeviceClass::iPhone), "iOS");
  EXPECT_EQ(errorPillText(0), "0 ERR");
}

TEST(LinearBoardView, ShowsLanesFiguresAndEmptyStates) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(kNow);
  auto fleet = std::make_shared<MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
  // Each braced pair shares ownership of the whole fleet while pointing at one member, so the
  // fleet lives as long as the view holds any of them.
  ui::test::Harness h(ui::View(LinearBoardMissionControlView{.metrics = {fleet, &fleet->metrics},
                                                             .sessions = {fleet, &fleet->sessions},
                                                             .notable = {fleet, &fleet->notable},
                                                             .receiverLive = true}),
                      {1360, 860});
  EXPECT_TRUE(h.findLabel("FLEET 147/200").exists());
  EXPECT_TRUE(h.findLabel("Live lane, 1 sessions").exists());
  EXPECT_TRUE(h.findLabel("Failed lane, 2 sessions").exists());
  EXPECT_TRUE(h.findLabel("Receiver live").exists());
  EXPECT_TRUE(h.findLabel("iPhone 13 \u2014 Legacy, Ollama, 44 spans, 4 errors").exists());

  // Sessions and notable are left at their defaults here, so the board must cope with having
  // neither. Each of the four lanes then shows its own empty text, and the 0/0 coverage must not
  // upset the percentage.
  auto empty = std::make_shared<MissionControlMetrics>();
  ui::test::Harness none(ui::View(LinearBoardMissionControlView{.metrics = empty, .receiverLive = false}), {1360, 860});
  EXPECT_EQ(none.findAllText("No sessions").size(), 4u);
  EXPECT_TRUE(none.findLabel("FLEET 0/0").exists());
  EXPECT_TRUE(none.findText("0.0%").exists());
  EXPECT_TRUE(none.findLabel("Receiver offline").exists());
  EXPECT_TRUE(none.findLabel("Live lane, 0 sessions").exists());
}

}  // namespace
}  // namespace skorvel::linearboard
