// The demo-mode sample workspace: what it holds, what it does not, and what promotions add.
#include "Skorvel/Models/Flywheel/PreviewFlywheelStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Models/Flywheel/PreviewFlywheelAPIClient.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
using Kind = FlywheelAPIError::Kind;

// The store gets its time by calling clock(), which returns this variable, so a test moves time
// forward by assigning to it.
double fakeNow = 1'000'000;
platform::foundation::Date clock() { return fakeNow; }

class PreviewFlywheelStoreTest : public ::testing::Test {
 protected:
  // Some tests push the shared clock forward, so it is put back before each test body runs.
  void SetUp() override { fakeNow = 1'000'000; }
  // The first argument turns demo mode on. It decides which trace IDs the sample cases name, as
  // the first test shows by building a second store with false.
  std::shared_ptr<PreviewFlywheelStore> store = std::make_shared<PreviewFlywheelStore>(true, clock);
};

TEST_F(PreviewFlywheelStoreTest, HoldsTheSampleWorkspace) {
  auto sets = store->evalSets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].name, "Release Gate - Billing");
  EXPECT_EQ(sets[0].caseCount, 12);
  // Sample times are relative to the clock: 1,000,000 less 3,200 seconds gives 996,800.
  EXPECT_EQ(sets[0].lastUpdated, 1'000'000 - 3200);
  EXPECT_EQ(sets[0].provenance.cases[0].sourceTraceID, "1000000000000");
  // Outside demo mode the same first case names a different trace, so the ID depends on the flag
  // and not on the case alone.
  EXPECT_EQ(PreviewFlywheelStore(false, clock).evalSets()[0].provenance.cases[0].sourceTraceID, "ts_err_4");

  auto runs = store->replayRuns("eval_preview_001");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].id, "rr_preview_001");
  EXPECT_EQ(runs[0].caseResults.size(), 12u);
  EXPECT_EQ(runs[0].configSnapshot->size(), 42u);
  // No eval-set ID means no filter, while an ID without runs gives an empty list and not an error.
  // The remediation checks below follow the same rule for run IDs.
  EXPECT_EQ(store->replayRuns(std::nullopt).size(), 1u);
  EXPECT_TRUE(store->replayRuns("eval_preview_002").empty());
  EXPECT_EQ(store->releaseQuality("rr_preview_001")->recommendation, ReleaseRecommendation::holdForReview);
  EXPECT_EQ(store->comparisonSummary("rr_preview_001")->overallVerdict, ComparisonVerdict::fail);
  EXPECT_EQ(store->remediations("rr_preview_001").size(), 1u);
  EXPECT_TRUE(store->remediations("rr_other").empty());
  EXPECT_EQ(store->remediations(std::nullopt).size(), 1u);
}

// The sample's lists hold what its counts say, so a page never shows "12 cases" over two rows.
TEST_F(PreviewFlywheelStoreTest, TheSampleListsAgreeWithTheirCounts) {
  // The set is copied out of the returned list, because p below is a reference into it and must
  // stay valid to the end of the test.
  const auto set = store->evalSets()[0];
  const auto& p = set.provenance;
  // An assertion rather than an expectation: with a wrong list size the tallies below would mean
  // little, so the test stops here.
  ASSERT_EQ(p.cases.size(), std::size_t(set.caseCount));
  EXPECT_EQ(p.totalCases, set.caseCount);
  // Tallies the cases of one kind by using the member pointer as a projection, so each stored
  // total is checked against the list itself.
  auto kinds = [&](EvalCaseProvenanceKind k) { return std::ranges::count(p.cases, k, &EvalCaseProvenance::kind); };
  EXPECT_EQ(kinds(EvalCaseProvenanceKind::traceSummary), p.fromTraceSummaries);
  EXPECT_EQ(kinds(EvalCaseProvenanceKind::alert), p.fromAlerts);
  EXPECT_EQ(kinds(EvalCaseProvenanceKind::intelligenceCluster), p.fromIntelligenceClusters);
  EXPECT_EQ(kinds(EvalCaseProvenanceKind::traceReview), p.fromTraceReviews);
  // In demo mode every trace summary names one of the four demo traces.
  for (const auto& c : p.cases)
    if (c.kind == EvalCaseProvenanceKind::traceSummary) {
      // The optional is dereferenced on the next line, so a missing ID has to end the test first.
      ASSERT_TRUE(c.sourceTraceID);
      // The prefix is one character shorter than the ID "1000000000000" checked above, which
      // leaves the last character free.
      EXPECT_TRUE(c.sourceTraceID->starts_with("100000000000")) << *c.sourceTraceID;
    }

  // Takes the run out of the temporary result, so that the reference to its aggregate does not
  // dangle.
  const auto run = *store->replayRun("rr_preview_001");
  const auto& a = run.aggregate;
  ASSERT_EQ(run.caseResults.size(), std::size_t(a.totalCases));
  auto outcomes = [&](CaseOutcome o) { return std::ranges::count(run.caseResults, o, &ReplayRunCaseResult::outcome); };
  EXPECT_EQ(outcomes(CaseOutcome::improved), a.improved);
  EXPECT_EQ(outcomes(CaseOutcome::regressed), a.regressed);
  EXPECT_EQ(outcomes(CaseOutcome::equivalent), a.equivalent);
  EXPECT_EQ(outcomes(CaseOutcome::error), a.errored);
  EXPECT_EQ(outcomes(CaseOutcome::skipped), a.skipped);
  double baseline = 0, candidate = 0;
  int scored = 0;
  for (const auto& r : run.caseResults) {
    // A missing baseline score adds 0 yet still counts in the divisor, which is the full number of
    // cases.
    baseline += r.baselineScore.value_or(0);
    // A case without a candidate score is left out of both the sum and the divisor. The comma
    // keeps both updates under the one condition.
    if (r.candidateScore) candidate += *r.candidateScore, ++scored;
  }
  // The tolerance is half of one hundredth, which fits a stored mean rounded to two decimals. The
  // fallback of -1 keeps a missing mean from passing as a mean of zero.
  EXPECT_NEAR(baseline / double(run.caseResults.size()), a.meanBaselineScore.value_or(-1), 0.005);
  EXPECT_NEAR(candidate / scored, a.meanCandidateScore.value_or(-1), 0.005);
  std::set<std::string> ids;
  for (const auto& r : run.caseResults) ids.insert(r.id);
  // The set drops duplicates, so equal sizes prove that no two results share an ID.
  EXPECT_EQ(ids.size(), run.caseResults.size());
}

// Lookups of a single object report an unknown ID as an error, unlike the list calls above, which
// answer with an empty list.
TEST_F(PreviewFlywheelStoreTest, UnknownIDsAreNotFound) {
  const auto notFound = FlywheelAPIError::of(Kind::notFound);
  EXPECT_EQ(store->replayRun("rr_other").error(), notFound);
  EXPECT_EQ(store->comparisonSummary("rr_other").error(), notFound);
  EXPECT_EQ(store->releaseQuality("rr_other").error(), notFound);
  EXPECT_EQ(store->provenance("eval_other").error(), notFound);
}

TEST_F(PreviewFlywheelStoreTest, PromotionsWithoutATargetMakeNumberedSets) {
  fakeNow += 10;
  // A target ID that the store does not hold is treated like no target: a new set is made. The
  // sample is set 1, so this one gets number 2 in both its ID and its default name.
  auto first = store->promote(PromotionRequest{.evalSetID = "eval_unknown", .sourceKind = EvalCaseProvenanceKind::traceReview});
  // The item ID is copied from the response itself, so this comparison says nothing about it. The
  // next two lines check its form: the prefix and six more characters.
  EXPECT_EQ(first, (PromotionResponse{"eval_preview_002", first.evalItemID, false, "Preview Promotion 2",
                                      "Promoted into eval set."}));
  EXPECT_EQ(first.evalItemID.size(), std::string("case_promoted_").size() + 6);
  EXPECT_TRUE(first.evalItemID.starts_with("case_promoted_"));
  // A name of spaces only counts as no name, so the numbered default is used.
  auto second = store->promote(PromotionRequest{.newEvalSetName = "   "});
  EXPECT_EQ(second.evalSetID, "eval_preview_003");
  EXPECT_EQ(second.evalSetName, "Preview Promotion 3");
  // Space and line breaks around a given name are trimmed, while the space inside it stays.
  auto named = store->promote(PromotionRequest{.newEvalSetName = "  Night shift \n"});
  EXPECT_EQ(named.evalSetName, "Night shift");

  auto sets = store->evalSets();
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(sets.back().id, "eval_preview_001");  // the oldest
  // The three promoted sets were made at the same clock reading, so this one is found by its ID
  // and not by its position.
  const auto& made = *std::ranges::find(sets, std::string("eval_preview_002"), &FlywheelEvalSetEntry::id);
  EXPECT_EQ(made.caseCount, 1);
  EXPECT_EQ(made.provenance.totalCases, 1);
  EXPECT_EQ(made.provenance.fromTraceReviews, 1);
  EXPECT_EQ(made.description, "Preview-generated eval set promoted from operator context.");
  // A set made by promotion has not been replayed, so it carries neither a status nor a run ID.
  EXPECT_FALSE(made.latestReplayStatus || made.latestReplayRunID);
  EXPECT_EQ(store->provenance("eval_preview_002")->cases[0].id.size(), 36u);
  EXPECT_TRUE(store->replayRuns("eval_preview_002").empty());
}

TEST_F(PreviewFlywheelStoreTest, APromotionIntoTheSampleSetAddsACase) {
  // Moving the clock makes the new update time differ from the sample's own, so the check on
  // lastUpdated proves that the promotion set it.
  fakeNow += 60;
  store->promote(PromotionRequest{.evalSetID = "eval_preview_001", .sourceKind = EvalCaseProvenanceKind::alert,
                                  .alertID = "al", .reviewID = "rv", .note = "  why  "});
  auto set = store->evalSets()[0];
  EXPECT_EQ(set.name, "Release Gate - Billing");
  EXPECT_EQ(set.latestReplayRunID, "rr_preview_001");
  EXPECT_EQ(set.caseCount, 13);
  EXPECT_EQ(set.provenance.totalCases, 13);
  // The promoted case has the alert kind, so besides the total only this tally is expected to
  // rise, from 3 to 4.
  EXPECT_EQ(set.provenance.fromAlerts, 4);
  EXPECT_EQ(set.lastUpdated, fakeNow);
  ASSERT_EQ(set.provenance.cases.size(), 13u);
  const auto& added = set.provenance.cases.back();
  // With both an alert ID and a review ID given, the alert ID becomes the source issue. The second
  // promotion below gives only a review ID, which is then used instead.
  EXPECT_EQ(added.sourceIssueID, "al");
  EXPECT_EQ(added.note, "why");
  EXPECT_EQ(added.promotedBy, "Preview Operator");
  store->promote(PromotionRequest{.evalSetID = "eval_preview_001", .reviewID = "rv"});
  EXPECT_EQ(store->provenance("eval_preview_001")->cases.back().sourceIssueID, "rv");
}

TEST_F(PreviewFlywheelStoreTest, TheClientAnswersFromTheStore) {
  pc::ManualExecutor executor;
  PreviewFlywheelAPIClient client(store);
  // The token is not looked at, so any text will do. The spawned task makes progress when the
  // executor is run on the next line.
  auto handle = pc::spawn(executor, client.getReplayRun("ignored", "rr_missing"));
  executor.runUntilIdle();
  auto outcome = handle.outcome();
  // The result is nested: the first check says that the task has finished, the second that it
  // ended normally. What remains inside is the flywheel result, which here must hold an error.
  ASSERT_TRUE(outcome && *outcome);
  const auto& result = **outcome;
  ASSERT_FALSE(result);
  EXPECT_EQ(description(result.error()), "The requested resource could not be found.");
}

}  // namespace
}  // namespace skorvel
