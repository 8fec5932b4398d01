/*
 * Checks how a finished eval run is judged against its gates: picking a baseline run, finding the
 * violations of one item, and folding the item results into a run status and totals. The helpers
 * here make items with a chosen score, token count and issue list, so a case changes little more
 * than the input its rule looks at. Messages and limits are compared as exact text, so a change of
 * wording or rounding in the engine shows up here.
 */
#include "Skorvel/Evals/EvalGateEngine.h"

#include <gtest/gtest.h>

#include "tests/Skorvel/Evals/EvalsTestSupport.h"

namespace skorvel {
namespace {

using namespace skorvel::test;

// Only the score, issue ids and severities vary; the one-letter texts are filler that no check
// reads.
PromptResponseQualityReport report(std::int64_t score, std::vector<std::pair<std::string, PromptResponseIssueSeverity>> issues = {}) {
  PromptResponseQualityReport r;
  r.score = score;
  for (auto& [id, severity] : issues) r.issues.push_back({id, severity, "t", "d", "r", {}});
  return r;
}

// Puts a chosen quality report on top of the shared result helper. The token count comes before
// the citation flag, and the flag is independent of the issue list, so the two can disagree on
// purpose.
EvalRunItemResult scored(std::string itemID, std::int64_t score, std::int64_t tokens, bool citation = true,
                         std::vector<std::pair<std::string, PromptResponseIssueSeverity>> issues = {}) {
  auto r = result(std::move(itemID), "x", tokens, citation);
  r.responseQuality = report(score, std::move(issues));
  return r;
}

TEST(EvalGateEngine, LatestPassingBaselineMatchesSetModeRuntimeAndCompletion) {
  // Each of the first five runs beats the expected winner on time but fails one condition: wrong
  // set, wrong mode, a runtime that was not asked for, a failed status, or no completion time. The
  // number after the status is the completion time, and the one after that is the start time.
  std::vector<EvalRun> runs{
      run("other-set", "s2", EvalRunStatus::passed, 900),
      run("live", "s", EvalRunStatus::passed, 900, 0, EvalRunMode::live),
      run("with-runtime", "s", EvalRunStatus::passed, 900, 0, EvalRunMode::replay, TraceRuntimeFilter::mlx),
      run("failed", "s", EvalRunStatus::failed, 950),
      run("not-completed", "s", EvalRunStatus::passed, std::nullopt, 990),
      run("old", "s", EvalRunStatus::passed, 500),
      run("tie-first", "s", EvalRunStatus::passed, 800),
      run("tie-second", "s", EvalRunStatus::passed, 800),
  };
  auto chosen = EvalGateEngine::latestPassingBaseline(runs, "s", EvalRunMode::replay, std::nullopt);
  ASSERT_TRUE(chosen);
  // Both tied runs completed at 800, later than the 500 of the old one, and the earlier entry in
  // the list wins the tie.
  EXPECT_EQ(chosen->id, "tie-first");
  // The runtime is matched exactly. An absent runtime is no wildcard, or the call above would have
  // picked this run with its 900.
  auto withRuntime = EvalGateEngine::latestPassingBaseline(runs, "s", EvalRunMode::replay, TraceRuntimeFilter::mlx);
  ASSERT_TRUE(withRuntime);
  EXPECT_EQ(withRuntime->id, "with-runtime");
  // The live run carries no runtime, so asking for live together with a runtime finds nothing.
  EXPECT_FALSE(EvalGateEngine::latestPassingBaseline(runs, "s", EvalRunMode::live, TraceRuntimeFilter::mlx));
  EXPECT_FALSE(EvalGateEngine::latestPassingBaseline(runs, "nope", EvalRunMode::replay, std::nullopt));
}

TEST(EvalGateEngine, TierDropRule) {
  EvalGateConfig config;  // 2 bands
  auto baseline = scored("i", 88, 10);  // "A"
  // A is band 4 and C is band 2, a drop of 2, which the limit of 2 still allows.
  EXPECT_TRUE(EvalGateEngine::evaluateViolations(scored("i", 66, 10), &baseline, config, false).empty());  // "C"
  // D is band 1, so the drop is 4 - 1 = 3 and exceeds the limit. The lowest tier allowed is 4 - 2
  // = 2, which is reported as C.
  auto drop = EvalGateEngine::evaluateViolations(scored("i", 55, 10), &baseline, config, false);             // "D"
  ASSERT_EQ(drop.size(), 1u);
  EXPECT_EQ(drop[0].message, "Tier dropped by 3 bands versus baseline.");
  EXPECT_EQ(drop[0].actual, "D");
  EXPECT_EQ(drop[0].expected, ">= C");
  EXPECT_TRUE(drop[0].blocking);
  // With a limit of 0 a fall of a single band already violates, and the lowest tier allowed is the
  // baseline's own.
  config.maxTierDropBands = 0;
  auto top = scored("i", 98, 10);  // "S+"
  auto one = EvalGateEngine::evaluateViolations(scored("i", 93, 10), &top, config, false);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].expected, ">= S+");
  // Band 1 less 3 would be -2; the result is clamped to the bottom tier.
  EXPECT_EQ(EvalGateEngine::minimumTierString({1}, 3), "F");
}

TEST(EvalGateEngine, NewHighIssuesTokenIncreaseAndCitations) {
  EvalGateConfig config;
  using S = PromptResponseIssueSeverity;
  auto baseline = scored("i", 80, 10, true, {{"shared", S::high}, {"was-medium", S::medium}});
  // An issue is new when it is high now and was not high in the baseline. That counts the one
  // raised from medium as well as the unknown one, and leaves out the shared one.
  auto current = scored("i", 80, 13, true, {{"shared", S::high}, {"was-medium", S::high}, {"a-new", S::high}});
  auto v = EvalGateEngine::evaluateViolations(current, &baseline, config, false);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].type, EvalViolationType::newHighIssue);
  EXPECT_EQ(v[0].message, "Detected 2 new high-severity quality issue(s).");
  // The ids are listed in sorted order, not in the order the report holds them.
  EXPECT_EQ(v[0].actual, "a-new, was-medium");
  EXPECT_EQ(v[1].type, EvalViolationType::tokenIncrease);
  // From 10 to 13 tokens is 3 / 10 = 30%, above the default limit of 20%. The scores are equal, so
  // no tier violation joins the list.
  EXPECT_EQ(v[1].message, "Token estimate increased by 30.0%.");
  EXPECT_EQ(v[1].actual, "30.0%");
  EXPECT_EQ(v[1].expected, "<= 20.0%");
  EXPECT_EQ(v[1].severity, EvalViolationSeverity::medium);

  // A baseline of 0 tokens is counted as 1 to avoid dividing by zero: (30 - 1) / 1 = 2900%.
  auto zero = scored("i", 80, 0);
  auto fromZero = EvalGateEngine::evaluateViolations(scored("i", 80, 30), &zero, config, false);
  ASSERT_EQ(fromZero.size(), 1u);
  EXPECT_EQ(fromZero[0].actual, "2900.0%");
  // The limit itself is allowed; only an increase above it violates.
  auto exact = scored("i", 80, 12);  // 20% exactly
  auto base10 = scored("i", 80, 10);
  EXPECT_TRUE(EvalGateEngine::evaluateViolations(exact, &base10, config, false).empty());

  // A null baseline leaves nothing to compare tokens or tiers with. The last argument says that
  // the item requires citations, which needs no baseline.
  EXPECT_TRUE(EvalGateEngine::evaluateViolations(scored("i", 80, 1, true), nullptr, config, true).empty());
  EXPECT_EQ(EvalGateEngine::evaluateViolations(scored("i", 80, 1, false), nullptr, config, true).size(), 1u);
  // The quality issue with this id counts as a breach even though the metrics say that a citation
  // was found.
  auto flagged = scored("i", 80, 1, true, {{"missing-citations", S::medium}});
  auto breach = EvalGateEngine::evaluateViolations(flagged, nullptr, config, true);
  ASSERT_EQ(breach.size(), 1u);
  EXPECT_EQ(breach[0].message, "Response does not include citation signals for a citation-required eval item.");
  config.failOnCitationBreach = false;
  EXPECT_TRUE(EvalGateEngine::evaluateViolations(flagged, nullptr, config, true).empty());
}

TEST(EvalGateEngine, EvaluateDecidesStatusesAndAggregate) {
  auto s = set("s", {item("a", "r", std::nullopt, true), item("b", "r", std::nullopt), item("c", "r", std::nullopt)});
  auto a = scored("a", 84, 100, false);  // citation breach → failed
  auto b = scored("b", 85, 100);
  auto c = scored("c", 85, 100);
  c.executionError = "boom";
  // A violation that is already on the item is kept and counted in the totals, next to those the
  // gates add.
  c.gateViolations.push_back({"x", EvalViolationType::pinUnavailable, EvalViolationSeverity::high, "m", "a", "e", true});
  auto baselineRun = run("base", "s", EvalRunStatus::passed, 1);
  baselineRun.items = {scored("b", 85, 50)};  // only b has a counterpart
  auto evaluation = EvalGateEngine::evaluate(s, {a, b, c}, baselineRun, false);
  ASSERT_EQ(evaluation.results.size(), 3u);
  EXPECT_EQ(evaluation.results[0].status, EvalItemStatus::failed);
  EXPECT_EQ(evaluation.results[1].status, EvalItemStatus::failed);  // 100% more tokens than its baseline
  EXPECT_EQ(evaluation.results[2].status, EvalItemStatus::error);
  EXPECT_EQ(evaluation.status, EvalRunStatus::failed);
  const auto& g = evaluation.aggregate;
  EXPECT_EQ(g.totalItems, 3);
  // The item with an execution error is counted under errors only, although it carries a blocking
  // violation.
  EXPECT_EQ(g.failedItems, 2);
  EXPECT_EQ(g.errorItems, 1);
  EXPECT_EQ(g.passedItems, 0);
  // One blocking violation per item: the citation breach of a, the token increase of b and the
  // unavailable pin of c. The token increase is of medium severity, so only two of the three are
  // high.
  EXPECT_EQ(g.blockingViolations, 3);
  EXPECT_EQ(g.highViolations, 2);
  EXPECT_NEAR(g.meanScore, (84.0 + 85 + 85) / 3, 1e-12);
  EXPECT_EQ(g.overallTier, "A");  // 84.67 rounds to 85
  ASSERT_TRUE(g.tokenDeltaPercent);
  // The delta is (300 - 50) / 50 = 500%. The current total takes in all three items, while the
  // baseline total holds just the matched one.
  EXPECT_DOUBLE_EQ(*g.tokenDeltaPercent, 500.0);  // 300 against the 50 of the one matched item

  // Without its baseline b has no token increase to answer for, and the true flag makes the run
  // partial.
  EXPECT_EQ(EvalGateEngine::evaluate(s, {b}, std::nullopt, true).status, EvalRunStatus::partial);
  // A run without items passes, yet gets the lowest tier, and has no token delta because there is
  // no baseline.
  auto empty = EvalGateEngine::evaluate(s, {}, std::nullopt, false);
  EXPECT_EQ(empty.status, EvalRunStatus::passed);
  EXPECT_EQ(empty.aggregate.overallTier, "F");
  EXPECT_FALSE(empty.aggregate.tokenDeltaPercent);
}

TEST(EvalGateEngine, TierBands) {
  struct Case {
    const char* tier;
    int band;
  };
  // Case is ignored but spaces are not trimmed, and a text that names no tier falls to band 0, the
  // same as F.
  for (auto c : {Case{"s+", 6}, Case{"S", 5}, Case{"A", 4}, Case{"d", 1}, Case{"F", 0}, Case{"", 0}, Case{"A+", 0}, Case{" A", 0}}) {
    EXPECT_EQ(EvalTierBand::fromTier(c.tier).value, c.band) << c.tier;
  }
}

}  // namespace
}  // namespace skorvel
