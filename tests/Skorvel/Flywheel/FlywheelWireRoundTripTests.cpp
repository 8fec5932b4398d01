// Every flywheel body written from its member table decodes back to the same records.
#include "Skorvel/Models/Flywheel/FlywheelWireForm.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

namespace fw = flywheelwire;

// Encodes the value, decodes the text with the given function, then demands an equal value and an
// identical second encoding. Comparing the texts as well catches a difference that the type's own
// equality might pass over. A failed ASSERT_TRUE leaves only this helper, so the calling test goes
// on with its next value.
template <class T>
void expectRoundTrip(const T& value, fw::Decoded<T> (*decode)(std::string_view)) {
  const std::string body = fw::encodeBody(value);
  auto back = decode(body);
  ASSERT_TRUE(back.has_value()) << back.error().description() << "\n" << body;
  EXPECT_TRUE(*back == value) << body;
  EXPECT_EQ(fw::encodeBody(*back), body);
}

// The description puts the id in quotes, so the encoder has to escape them and the decoder has to
// undo that.
fw::EvalSetWireDTO evalSet(std::string id) {
  return {id, "Set " + id, "about \"" + id + "\"", 12, 1'700'000'000};
}

// One value is itself JSON text, whose braces and quotes must come back unchanged as part of a
// string.
fw::EvalCaseProvenanceWireDTO caseProvenance(std::string id) {
  return {id, "case-" + id, "trace_summary", "ts-1", "t-1", "cl-1", "al-1", "rv-1", R"({"k":1})", 1'700'000'100};
}

// Without linked the comparison ids stay as the initializer left them, so a pair of these covers
// both forms.
fw::RemediationWireDTO remediation(std::string id, bool linked) {
  fw::RemediationWireDTO r{id, "Fix " + id, "open", "JIRA-1", "u-1", "{}", 1'700'000'000, 1'700'000'060, std::nullopt};
  if (linked) r.linkedComparisonIds = std::vector<std::string>{"cmp-1", "cmp-2"};
  return r;
}

fw::ComparisonSummaryWireDTO comparison() { return {"c", "Candidate", "b", "Baseline", "regressed", 10, 3, 2, 4, 1, 1}; }

}  // namespace

TEST(FlywheelWireRoundTrip, EvalSetsProvenanceAndPromotions) {
  expectRoundTrip(std::vector<fw::EvalSetWireDTO>{evalSet("a"), evalSet("b/2")}, fw::decodeEvalSets);
  // An empty list has to decode to an empty list, not to an error.
  expectRoundTrip(std::vector<fw::EvalSetWireDTO>{}, fw::decodeEvalSets);
  expectRoundTrip(fw::EvalSetProvenanceWireDTO{3, 1, 1, 0, 1, {caseProvenance("p1"), caseProvenance("p2")}},
                  fw::decodeProvenance);
  expectRoundTrip(fw::WorkspaceEvalPromotionEnvelope{evalSet("s"), "case-9", true}, fw::decodePromotion);
}

TEST(FlywheelWireRoundTrip, ReplayRunsAndTheirDetail) {
  fw::ReplayRunWireDTO run{"r1", "s1", "v1", "r0", "u1", "completed", "d1", 10, 1, 3, 2, 4, 0,
                           1'700'000'000, std::nullopt, 1'699'999'000};
  fw::ReplayRunWireDTO pending = run;
  pending.id = "r2";
  pending.startedAt.reset();
  expectRoundTrip(std::vector<fw::ReplayRunWireDTO>{run, pending}, fw::decodeReplayRuns);
  // The scores 0.5, 0.75 and 0.25 are exact in binary, so equality is not at the mercy of
  // rounding. The second case and comparison leave their optional numbers out.
  fw::ReplayRunDetailEnvelope detail{
      run,
      {fw::ReplayCaseResultWireDTO{"cr1", "case-1", "ts-1", "t-1", "output", "", 0.75},
       fw::ReplayCaseResultWireDTO{"cr2", "case-2", "ts-2", "t-2", "", "timeout", std::nullopt}},
      {fw::ReplayCaseComparisonWireDTO{"cc1", "case-1", "scored", "scored", "improved", "better", 0.5, 0.75, 0.25},
       fw::ReplayCaseComparisonWireDTO{"cc2", "case-2", "scored", "error", "incomparable", "", 0.5, std::nullopt,
                                       std::nullopt}}};
  expectRoundTrip(detail, fw::decodeReplayRunDetail);
}

TEST(FlywheelWireRoundTrip, ComparisonsRemediationsAndReleaseQuality) {
  expectRoundTrip(comparison(), fw::decodeComparison);
  expectRoundTrip(std::vector<fw::RemediationWireDTO>{remediation("m1", true), remediation("m2", false)},
                  fw::decodeRemediations);
  // Nests a comparison, a regression and a remediation, so these records are also tried inside
  // another one.
  fw::ReleaseQualityWireDTO quality{"c", "Candidate", "b", "Baseline", "hold", 2, 20, comparison(),
                                    {fw::RegressionDetailWireDTO{"g1", "score", "high", "0.9", "0.6", "dropped", true}},
                                    {remediation("m3", true)}, 1'700'000'500};
  expectRoundTrip(quality, fw::decodeReleaseQuality);
}

}  // namespace skorvel
