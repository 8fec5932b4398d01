// The intelligence model: the filter's query items, a cluster's affected dimensions, the ranking
// breakdown, identities and the enumerations' raw values and titles.
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

#include <gtest/gtest.h>

#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {
namespace {

using Items = std::vector<IntelligenceQueryItem>;

// Compares whole item lists, so a wrong name, a wrong order or an extra item fails alike.
TEST(IntelligenceFilterTest, QueryItemsKeepTheirOrderAndLeaveOutEmptyTextsAndUnknownCases) {
  struct Case {
    const char* name;
    IntelligenceFilter filter;
    Items items;
  };
  IntelligenceFilter platformAndStatus;
  platformAndStatus.platform = "ios";
  platformAndStatus.status = IntelligenceClusterStatus::active;
  // An unknown case means there is nothing to filter by, so three set fields still give no items.
  IntelligenceFilter unknownOnly;
  unknownOnly.category = IntelligenceClusterCategory::unknown;
  unknownOnly.kind = IntelligenceClusterKind::unknown;
  unknownOnly.status = IntelligenceClusterStatus::unknown;
  // Sets the twelve fields that the expected list names, which fixes their order: project first,
  // status last.
  IntelligenceFilter everything;
  everything.projectID = "p";
  everything.appID = "a";
  everything.environmentID = "e";
  everything.appVersion = "1.0";
  everything.platform = "ios";
  everything.device = "iPhone";
  everything.provider = "OpenAI";
  everything.model = "m";
  everything.toolPath = "a -> b";
  everything.category = IntelligenceClusterCategory::tooling;
  everything.kind = IntelligenceClusterKind::toolPathFailure;
  everything.status = IntelligenceClusterStatus::monitoring;
  IntelligenceFilter blank;
  // Only an empty text is left out; a single space is not trimmed and is sent as it stands.
  blank.model = " ";
  const Case cases[] = {
      {"none", IntelligenceFilter::none(), {}},
      {"platform then status", platformAndStatus, {{"platform", "ios"}, {"status", "active"}}},
      {"unknown cases", unknownOnly, {}},
      {"a blank is a value", blank, {{"model", " "}}},
      {"all",
       everything,
       {{"project_id", "p"}, {"app_id", "a"}, {"environment_id", "e"}, {"app_version", "1.0"}, {"platform", "ios"},
        {"device", "iPhone"}, {"provider", "OpenAI"}, {"model", "m"}, {"tool_path", "a -> b"}, {"category", "tooling"},
        {"kind", "tool_path_failure"}, {"status", "monitoring"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.filter.queryItems(), c.items) << c.name;
}

TEST(IntelligenceClusterTest, AffectedDimensionsNamePresentNonEmptyFieldsInOrder) {
  IntelligenceCluster cluster;
  EXPECT_TRUE(cluster.affectedDimensions().empty());
  // Fields are set out of display order on purpose of the second check: the tool path comes first
  // here but must be listed last.
  cluster.toolPath = "a -> b";
  EXPECT_EQ(cluster.affectedDimensions(), (std::vector<IntelligenceDimensionValue>{{"Tool path", "a -> b"}}));
  // Present but empty counts as absent, so no "App" entry appears below, while the project's
  // single space is kept.
  cluster.appID = "";
  cluster.environmentID = "env";
  cluster.projectID = " ";
  cluster.dominantDevice = "iPhone";
  EXPECT_EQ(cluster.affectedDimensions(), (std::vector<IntelligenceDimensionValue>{
                                              {"Project", " "}, {"Env", "env"}, {"Device", "iPhone"}, {"Tool path", "a -> b"}}));
}

// The breakdown arrives as JSON text inside the summary and is decoded on demand. Numbers and
// booleans become components, with true as 1 and false as 0; texts, nulls, lists and nested
// objects are dropped.
TEST(IntelligenceIssueSummaryTest, RankingBreakdownKeepsNumbersLargestFirst) {
  using Components = std::vector<IntelligenceIssueSummary::RankingComponent>;
  // No components means that decoding gives nothing at all. That holds for blank text, bad JSON
  // and a value that is not an object, and also for an object without a usable number: "{}" gives
  // no result rather than an empty list.
  struct Case {
    const char* json;
    std::optional<Components> components;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {" \n\t ", std::nullopt},
      {"{not json", std::nullopt},
      {"[1, 2]", std::nullopt},
      {"{}", std::nullopt},
      {R"({"label":"a"})", std::nullopt},
      {"3", std::nullopt},
      {R"({"a":true})", Components{{"a", 1}}},
      {R"({"x":2,"y":3,"z":1})", Components{{"y", 3}, {"x", 2}, {"z", 1}}},
      {R"( {"recency":0.4,"volume":1.2,"label":"a","nested":{"n":9},"list":[1],"none":null} )",
       Components{{"volume", 1.2}, {"recency", 0.4}}},
      {R"({"b":1,"a":1,"off":false})", Components{{"b", 1}, {"a", 1}, {"off", 0}}},
  };
  // Sorting runs from the largest value down, so x 2, y 3, z 1 becomes y, x, z. Equal values keep
  // the order of the text: b and a are both 1, and b stays ahead.
  for (const auto& c : cases) {
    IntelligenceIssueSummary summary;
    summary.scoreBreakdownJSON = c.json;
    auto breakdown = summary.decodeRankingBreakdown();
    // Must stop the test on a mismatch, because the comparison below dereferences the expected
    // components whenever a breakdown exists.
    ASSERT_EQ(breakdown.has_value(), c.components.has_value()) << c.json;
    if (breakdown) {
      EXPECT_EQ(breakdown->components, *c.components) << c.json;
    }
  }
}

TEST(IntelligenceIdentityTest, MembershipsAndBucketsJoinTheirParts) {
  IntelligenceClusterMembership member;
  member.clusterID = "c1";
  member.traceID = "t9";
  // A membership is identified by cluster and trace together, so the same trace can appear under
  // two clusters without the ids colliding.
  EXPECT_EQ(member.id(), "c1::t9");
  IntelligenceSegmentBucket bucket;
  bucket.dimension = IntelligenceSegmentDimension::version;
  bucket.value = "2.1";
  // The id is built from the dimension's raw value, "app_version", and not from the enumerator's
  // name.
  EXPECT_EQ(bucket.id(), "app_version:2.1");
  IntelligenceIssueSummary summary;
  summary.clusterID = "c7";
  EXPECT_EQ(summary.id(), "c7");
}

TEST(IntelligenceEnumsTest, RawValuesConvertBackOnlyOnAnExactMatch) {
  EXPECT_EQ(intelligenceDimension("app_version"), IntelligenceSegmentDimension::version);
  // The enumerator's name is no raw value; accepting it would let a second spelling in.
  EXPECT_EQ(intelligenceDimension("version"), std::nullopt);
  EXPECT_EQ(intelligenceKind("quality_regression"), IntelligenceClusterKind::qualityRegression);
  EXPECT_EQ(intelligenceKind("Quality_Regression"), std::nullopt);
  EXPECT_EQ(intelligenceCategory("Quality"), std::nullopt);
  // Walks the listed cases through text and back, which also fails if two cases of one enumeration
  // share a raw value.
  for (auto dimension : allIntelligenceDimensions) EXPECT_EQ(intelligenceDimension(rawValue(dimension)), dimension);
  for (auto band : allIntelligenceBands) EXPECT_EQ(intelligenceBand(rawValue(band)), band);
  for (auto category : allIntelligenceCategories) EXPECT_EQ(intelligenceCategory(rawValue(category)), category);
}

TEST(IntelligenceEnumsTest, UnknownCasesHaveTheirOwnTitlesAndTheLowBandsShareATint) {
  // Each enumeration words its unknown case for itself: "Other" for a category, "Unspecified" for
  // a kind, "Unknown" for status and band.
  EXPECT_EQ(title(IntelligenceClusterCategory::unknown), "Other");
  EXPECT_EQ(title(IntelligenceClusterKind::unknown), "Unspecified");
  EXPECT_EQ(title(IntelligenceClusterKind::edgeCasePattern), "Edge case");
  EXPECT_EQ(title(IntelligenceClusterStatus::unknown), "Unknown");
  EXPECT_EQ(title(IntelligencePriorityBand::unknown), "Unknown");
  EXPECT_EQ(title(IntelligenceSegmentDimension::toolPath), "Tool path");
  EXPECT_EQ(tint(IntelligencePriorityBand::low), LinearPalette::textFaint);
  EXPECT_EQ(tint(IntelligencePriorityBand::unknown), LinearPalette::textFaint);
  EXPECT_EQ(tint(IntelligencePriorityBand::critical), LinearPalette::danger);
  EXPECT_EQ(tint(IntelligenceClusterStatus::monitoring), LinearPalette::info);
  // Low and unknown share a tint but not a weight: 1 against 0 still ranks a low cluster above one
  // of unknown band.
  EXPECT_EQ(rankingWeight(IntelligencePriorityBand::low), 1);
  EXPECT_EQ(rankingWeight(IntelligencePriorityBand::unknown), 0);
  EXPECT_EQ(symbolName(IntelligenceClusterCategory::operations), "gauge.with.dots.needle.bottom.50percent");
}

}  // namespace
}  // namespace skorvel
