// The catalogue of designs and the worst-first order the playground steps through.
#include <gtest/gtest.h>

#include "Skorvel/Playgrounds/SessionDetail/SessionDetailVariant.h"
#include "tests/Skorvel/Playgrounds/SessionDetail/SessionDetailFixtures.h"

namespace skorvel::test {
namespace {

TEST(SessionDetailVariant, EightDesignsInOrderFoundByExactRawValue) {
  const auto infos = sessionDetailVariantInfos();
  ASSERT_EQ(infos.size(), 8u);
  std::string order;
  // Each raw value is followed by a space, the last one too, hence the trailing space in the
  // expected text.
  for (const auto& info : infos) order += info.rawValue + " ";
  EXPECT_EQ(order, "vitals timeline reader inspector ledger compare reel atlas ");
  EXPECT_EQ(facts(SessionDetailVariant::inspector).description,
            "Three-pane Mac-app idiom \u2014 outline \u00B7 attributes \u00B7 events.");
  EXPECT_EQ(facts(SessionDetailVariant::atlas).glyph, "\u2726");
  EXPECT_EQ(sessionDetailVariantFromRaw("atlas"), SessionDetailVariant::atlas);
  // The lookup is case-sensitive, and an unknown or empty name gives no design rather than a
  // default one.
  EXPECT_EQ(sessionDetailVariantFromRaw("Atlas"), std::nullopt);
  EXPECT_EQ(sessionDetailVariantFromRaw(""), std::nullopt);
  // Positions count from zero, so the eighth design is at 7.
  EXPECT_EQ(position(SessionDetailVariant::atlas), 7u);
}

TEST(SessionDetailPlaygroundData, ScoreCountsErrorsAndInclusiveThresholds) {
  struct Case {
    std::int64_t errors;
    std::optional<double> ttft, e2e;
    std::int64_t expected;
  };
  // An error adds 10, and each timing adds 3 from its warn line or 6 from its critical line. Two
  // errors with 0.25 s and 0.5 s give 20 + 3 + 0 = 23; one error with both timings critical gives
  // 10 + 6 + 6 = 22. Missing timings add nothing.
  for (const Case& c : {Case{2, 0.25, 0.5, 23}, Case{2, std::nullopt, std::nullopt, 20}, Case{0, 0.2, std::nullopt, 3},
                        Case{0, 0.35, std::nullopt, 6}, Case{0, std::nullopt, 0.6, 3}, Case{0, std::nullopt, 1.2, 6},
                        Case{0, 0.1999, std::nullopt, 0}, Case{0, 0.15, 0.4, 0}, Case{1, 0.4, 1.3, 22}}) {
    auto session = fixtureSession({.id = "s", .errors = c.errors, .ttft = c.ttft, .e2e = c.e2e});
    EXPECT_EQ(SessionDetailPlaygroundData::score(session), c.expected)
        << c.errors << " errors, ttft " << c.ttft.value_or(-1) << ", e2e " << c.e2e.value_or(-1);
  }
}

TEST(SessionDetailPlaygroundData, OrdersWorstFirstThenNewestAndKeepsTiesStable) {
  // The scores are 10 for "failed", 3 for the three ties and 0 for the clean ones. "Failed" leads
  // although it is the oldest, and "tie-a" stays ahead of "tie-b" because they share score and
  // age.
  std::vector<SessionSummary> fleet{
      fixtureSession({.id = "clean-old", .ttft = 0.15, .e2e = 0.4, .minutesAgo = 30}),
      fixtureSession({.id = "tie-a", .ttft = 0.25, .minutesAgo = 5}),
      fixtureSession({.id = "failed", .errors = 1, .minutesAgo = 50}),
      fixtureSession({.id = "clean-new", .minutesAgo = 1}),
      fixtureSession({.id = "tie-b", .ttft = 0.25, .minutesAgo = 5}),
      fixtureSession({.id = "tie-newer", .e2e = 0.7, .minutesAgo = 2}),
  };
  std::string ids;
  // Skips the 13 digits and the dash that `fixtureID` puts before each label.
  for (const auto& s : SessionDetailPlaygroundData::ordered(fleet)) ids += s.id().substr(14) + " ";
  EXPECT_EQ(ids, "failed tie-newer tie-a tie-b clean-new clean-old ");

  // The fleet holds the sessions twice, in the given order and in the worst-first order, and
  // neither list drops any.
  auto made = SessionDetailPlaygroundFleet::make({}, {}, fleet);
  ASSERT_EQ(made->allSessions->size(), fleet.size());
  EXPECT_EQ(made->allSessions->front().id(), fixtureID("clean-old"));  // the fleet's own order stays
  EXPECT_EQ(made->orderedSessions->front().id(), fixtureID("failed"));
  EXPECT_EQ(made->orderedSessions->size(), fleet.size());
}

}  // namespace
}  // namespace skorvel::test
