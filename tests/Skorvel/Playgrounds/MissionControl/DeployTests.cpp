// The Deploy design: the status rule, timeline order, deploy ids, branch words, ages, sidebar
// texts and tones, and the design over the demo fleet (cards expanding one at a time).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployModel.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::deploy {
namespace {

namespace ui = platform::ui;
const Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

// Elements carrying the accessibility label, from the laid-out tree.
std::size_t countLabel(ui::test::Harness& h, const std::string& label) {
  // Counts in the text dump, where a label stands in square brackets. The brackets are part of the
  // search, so "Expand" can't match inside a longer label.
  const std::string dump = h.dump();
  const std::string needle = "[" + label + "]";
  std::size_t count = 0;
  for (auto at = dump.find(needle); at != std::string::npos; at = dump.find(needle, at + 1)) ++count;
  return count;
}

// Copies a session and changes only its error count and time. The id stays that of the base, which
// the ordering checks use to tell sessions apart, and a negative age puts the session in the
// future.
SessionSummary aged(const SessionSummary& base, std::int64_t errors, double age) {
  SessionSummary s = base;
  s.errorCount = errors;
  s.timestamp = kNow - age;
  return s;
}

// Errors are looked at before age. Three or more give error and one or two give building, however
// old the session is. With none, or a negative count, it is building up to and including 120
// seconds and ready from then on.
TEST(DeployModel, StatusByErrorsAndAge) {
  const auto fleet = MissionControlPlaygroundData::makeFleet(kNow);
  const auto& base = fleet.sessions[0];
  struct Case {
    std::int64_t errors;
    double age;
    DeployStatus status;
  };
  for (const Case& c : {Case{0, 119, DeployStatus::building}, Case{0, 120, DeployStatus::building}, Case{0, 121, DeployStatus::ready},
                        Case{0, -30, DeployStatus::building}, Case{-1, 500, DeployStatus::ready}, Case{1, 99999, DeployStatus::building},
                        Case{2, 10, DeployStatus::building}, Case{3, 10, DeployStatus::error}, Case{9, 99999, DeployStatus::error}})
    EXPECT_EQ(deployStatus(aged(base, c.errors, c.age), kNow), c.status) << c.errors << " " << c.age;

  const auto a = aged(fleet.sessions[1], 0, 500);
  const auto b = aged(fleet.sessions[2], 0, 500);  // same time as a: input order holds
  const auto newer = aged(fleet.sessions[3], 0, 100);
  const std::vector<SessionSummary> list{a, b, newer};
  // The result points at sessions, so the list has to outlive it.
  const auto order = sortedSessions(list);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->id(), newer.id());
  EXPECT_EQ(order[1]->id(), a.id());
  EXPECT_EQ(order[2]->id(), b.id());

  EXPECT_EQ(label(DeployStatus::canceled), "CANCELED");
  EXPECT_EQ(meaning(DeployStatus::error), "3+ errors");
}

// A deploy id drops the hyphens, lowers the case and keeps seven characters, with a hyphen after
// the fourth: 4F2A9C1E becomes 4f2a-9c1. With fewer than seven characters left no hyphen is put
// in, so "abc-def" gives "abcdef".
TEST(DeployModel, IdsBranchesAgesAndTexts) {
  EXPECT_EQ(deployID("4F2A9C1E-77B0-4C1D"), "4f2a-9c1");
  EXPECT_EQ(deployID("ab-c"), "abc");
  EXPECT_EQ(deployID("abc-def"), "abcdef");
  EXPECT_EQ(deployID(""), "");

  for (const char* name : {"iPhone Simulator", "qa-bench", "Remote Runner", "Precision Lab", "CI box"}) EXPECT_TRUE(isPreview(name)) << name;
  EXPECT_FALSE(isPreview("Alex MacBook"));

  struct AgeCase {
    double age;
    const char* text;
  };
  // Ages are cut down to the largest whole unit, from seconds to days: 59.9 seconds is still 59s
  // and 86399 seconds still 23h. A time in the future reads as 0s.
  for (const AgeCase& c : {AgeCase{59.9, "59s ago"}, AgeCase{60, "1m ago"}, AgeCase{3599, "59m ago"}, AgeCase{3600, "1h ago"},
                           AgeCase{86399, "23h ago"}, AgeCase{86400, "1d ago"}, AgeCase{-5, "0s ago"}})
    EXPECT_EQ(timeAgoLabel(kNow - c.age, kNow), c.text) << c.age;
  // NaN has no whole-number value to convert to, so it needs its own way out before the unit is
  // chosen.
  EXPECT_EQ(timeAgoLabel(std::numeric_limits<double>::quiet_NaN(), kNow), "\u2014");

  // Seconds in, rounded milliseconds out: 0.8416 is 841.6 and reads 842.
  EXPECT_EQ(millisecondsText(0.8416), "842 ms");
  EXPECT_EQ(millisecondsText(0.0004), "0 ms");
  EXPECT_EQ(millisecondsText(std::nullopt), "\u2014");
  EXPECT_EQ(millisecondsText(std::numeric_limits<double>::infinity()), "\u2014");

  EXPECT_EQ(errorRateText(0.028), "2.80%");
  // Changes in the error rate are fractions shown as percentage points, so -0.004 is -0.40pt. The
  // sign is always written, and zero takes the plus.
  EXPECT_EQ(errorRateDeltaText(-0.004), "-0.40pt");
  EXPECT_EQ(errorRateDeltaText(0), "+0.00pt");
  EXPECT_EQ(latencyDeltaText(-0.018), "-18 ms");
  EXPECT_EQ(latencyDeltaText(0.022), "+22 ms");
  EXPECT_EQ(latencyDeltaText(0), "+0 ms");
  EXPECT_EQ(coverageText({.reportingDevices = 9, .deployedDevices = 12}), "75%");
  // No deployed devices gives 0% instead of a division by zero. The next case shows that coverage
  // isn't capped at 100%: 12 / 10 reads 120%.
  EXPECT_EQ(coverageText({.reportingDevices = 3, .deployedDevices = 0}), "0%");
  EXPECT_EQ(coverageText({.reportingDevices = 12, .deployedDevices = 10}), "120%");

  // The second argument says whether a rise is good. The same +0.004 is bad for an error rate and
  // good for a figure that should grow, and no change is neutral.
  EXPECT_EQ(deltaTone(0, false), DeltaTone::faint);
  EXPECT_EQ(deltaTone(-0.004, false), DeltaTone::good);
  EXPECT_EQ(deltaTone(0.004, false), DeltaTone::bad);
  EXPECT_EQ(deltaTone(0.004, true), DeltaTone::good);
}

// Gives each test the demo fleet and a clock fixed at the moment it was built from, so the ages on
// the cards don't move. The harness is made in the test itself, after the constructor has set up
// the application.
struct DeployFixture : ::testing::Test {
  playgrounds::FixedPlaygroundClock clock{kNow};
  std::shared_ptr<MissionControlDemoFleet> fleet =
      std::make_shared<MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
  DeployFixture() { ui::test::ensureApplication(); }
  // The view's pointers share ownership of the fleet, so the design stays valid however long a
  // harness holds it.
  ui::View design(bool live = true) {
    return ui::View(VercelDeployMissionControlView{.metrics = {fleet, &fleet->metrics}, .sessions = {fleet, &fleet->sessions},
                                                   .notable = {fleet, &fleet->notable}, .receiverLive = live});
  }
};

TEST_F(DeployFixture, ShowsTimelineSidebarAndLegend) {
  // The height gives the whole timeline room, since the checks below expect a card for each
  // session in the laid-out tree.
  ui::test::Harness h(design(), {1440, 2200});
  for (const char* text : {"Fleet Activity Feed", "DEPLOYMENTS", "Jorvan's iPhone 15 Pro", "4m ago", "412 ms", "-0.40pt", "-18 ms",
                           "+22 ms", "NOTABLE", "CANCELED", "aborted", "SUMMARY", "Last 24h", "2.80%", "142 ms", "438 ms", "74%"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  for (const auto& session : fleet->sessions) EXPECT_TRUE(h.findText(deployID(session.id())).exists()) << session.id();
  EXPECT_EQ(h.findAllText("NOTABLE").size(), fleet->notable.size());
  // A closed card carries the label "Expand" and an open one "Collapse", so counting both tells
  // how many cards are open. At the start none is.
  EXPECT_EQ(countLabel(h, "Expand"), fleet->sessions.size());
  EXPECT_TRUE(h.findLabel("Receiver live").exists());
  EXPECT_TRUE(h.findLabel("iPhone").exists());
  // This sentence belongs to the body of an open card, so finding it here would mean that one
  // started open.
  EXPECT_FALSE(h.findText("No notable context for this session.").exists());

  ui::test::Harness idle(design(false), {1440, 900});
  EXPECT_TRUE(idle.findLabel("Receiver idle").exists());
  EXPECT_TRUE(idle.findText("IDLE").exists());
}

TEST_F(DeployFixture, PressingACardFlipsOnlyThatCard) {
  ui::test::Harness h(design(), {1440, 2200});
  const auto first = h.findText("Jorvan's iPhone 15 Pro");
  ASSERT_TRUE(first.exists());
  // The frame is read once and used again for the second click, which relies on the card's header
  // staying in place when its body opens below.
  const auto f = first.frame();
  h.click({f.x + f.width / 2, f.y + f.height / 2});
  h.settle();
  EXPECT_EQ(countLabel(h, "Collapse"), 1u);
  EXPECT_EQ(countLabel(h, "Expand"), fleet->sessions.size() - 1);

  // A notable session's card shows its reason and context; a plain one the no-context sentence.
  const bool jorvanIsNotable = std::any_of(fleet->notable.begin(), fleet->notable.end(), [&](const NotableSession& n) {
    return n.deviceName == "Jorvan's iPhone 15 Pro";
  });
  // The expectation is worked out from the fleet, so the test holds whether or not this device is
  // among the notable ones.
  EXPECT_EQ(h.findText("No notable context for this session.").exists(), !jorvanIsNotable);

  h.click({f.x + f.width / 2, f.y + f.height / 2});
  h.settle();
  EXPECT_EQ(countLabel(h, "Collapse"), 0u);
  EXPECT_EQ(countLabel(h, "Expand"), fleet->sessions.size());
}

// Starts from a badge and not from a device name, so the opened card is certain to be a notable
// one.
TEST_F(DeployFixture, NotableCardExpandsWithItsContext) {
  ui::test::Harness h(design(), {1440, 2200});
  const auto badge = h.findText("NOTABLE");
  ASSERT_TRUE(badge.exists());
  const auto b = badge.frame();
  h.click({b.x + b.width / 2, b.y + b.height / 2});
  h.settle();
  EXPECT_EQ(countLabel(h, "Collapse"), 1u);
  EXPECT_TRUE(h.findText("RUNTIME").exists());
  EXPECT_TRUE(h.findText("TTFT").exists());
}

TEST_F(DeployFixture, NamesAreShownAsPlainText) {
  // The list is a copy, so the changed name doesn't reach the fixture's fleet. The name mixes
  // Markdown and HTML marks, which must appear character for character and not as styling or a
  // link.
  auto marked = std::make_shared<std::vector<SessionSummary>>(std::vector<SessionSummary>{fleet->sessions[0]});
  (*marked)[0].deviceName = "**Lab** [rig](https://x.test) <b>1</b>";
  (*marked)[0].deviceClass = DeviceClass::unknown;
  ui::test::Harness h(ui::View(VercelDeployMissionControlView{.metrics = {fleet, &fleet->metrics}, .sessions = marked}), {1440, 900});
  EXPECT_TRUE(h.findText("**Lab** [rig](https://x.test) <b>1</b>").exists());
  // An unknown device class still needs a spoken name for its icon.
  EXPECT_TRUE(h.findLabel("Unknown device").exists());
}

// Sessions and notable are left unset as well, so the design must handle missing lists and not
// just empty ones.
TEST_F(DeployFixture, EmptyFleet) {
  auto none = std::make_shared<MissionControlMetrics>();
  ui::test::Harness h(ui::View(VercelDeployMissionControlView{.metrics = none, .receiverLive = false}), {1440, 900});
  EXPECT_TRUE(h.findText("Fleet Activity Feed").exists());
  // Coverage of 0 out of 0 devices, and the unchanged error rate on the next line, take the zero
  // paths checked in the model test.
  EXPECT_TRUE(h.findText("0%").exists());
  EXPECT_TRUE(h.findText("+0.00pt").exists());
  EXPECT_EQ(countLabel(h, "Expand"), 0u);
}

}  // namespace
}  // namespace skorvel::deploy
