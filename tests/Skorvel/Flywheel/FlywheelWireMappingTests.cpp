// From decoded wire records to flywheel records: fallbacks, blank texts, pairing of results with
// comparisons, regression details and the promotion body.
#include "Skorvel/Models/Flywheel/FlywheelWireMapping.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/Json.h"

namespace skorvel {
namespace {

namespace fw = flywheelwire;

// A run without a start time or a baseline id, so the mapping has to use its fallbacks. The counts
// 10, 3, 2, 4, 1 and 0 all differ, so two swapped fields would show in the aggregate.
fw::ReplayRunWireDTO runWire() {
  fw::ReplayRunWireDTO w;
  w.id = "rr";
  w.evalSetId = "es";
  w.candidateEvaluatorVersionId = "v2";
  w.status = "succeeded";
  w.requestedCaseCount = 10;
  w.improvedCaseCount = 3;
  w.regressedCaseCount = 2;
  w.equivalentCaseCount = 4;
  w.failedCaseCount = 1;
  w.incomparableCaseCount = 0;
  w.createdAt = 100;
  return w;
}

fw::ReplayCaseComparisonWireDTO comparison(std::string id, std::string evalCase, std::string outcome) {
  fw::ReplayCaseComparisonWireDTO c;
  c.id = std::move(id);
  c.evalCaseId = std::move(evalCase);
  c.outcome = std::move(outcome);
  // Equal statuses and no scores are the neutral start; a test then sets just the field it is
  // about.
  c.baselineStatus = c.candidateStatus = "completed";
  c.summary = "s";
  return c;
}

TEST(FlywheelWireMapping, RunBaselineStatusStartAndAggregate) {
  struct Case {
    std::string baseline;
    std::string status;
    std::string baselineID, baselineLabel;
    ReplayRunStatus mapped;
  };
  // A blank baseline id stands for the production baseline, and " B " is trimmed and serves as
  // both id and label. Status texts match exactly, so "Completed" is not recognized and reads as
  // failed.
  for (const auto& c : std::vector<Case>{{"", "queued", "production_baseline", "Production baseline", ReplayRunStatus::queued},
                                         {"  \n", "Completed", "production_baseline", "Production baseline", ReplayRunStatus::failed},
                                         {" B ", "completed_with_failures", "B", "B", ReplayRunStatus::completedWithFailures}}) {
    auto wire = runWire();
    wire.baselineReplayRunId = c.baseline;
    wire.status = c.status;
    auto run = fw::mapReplayRunSummary(wire);
    EXPECT_EQ(run.baselineID, c.baselineID);
    EXPECT_EQ(run.baselineLabel, c.baselineLabel);
    EXPECT_EQ(run.status, c.mapped) << c.status;
  }
  auto run = fw::mapReplayRunSummary(runWire());
  // The wire has no start time here, so the creation time of 100 stands in, while a missing
  // completion time stays empty.
  EXPECT_EQ(run.startedAt, 100);
  EXPECT_FALSE(run.completedAt);
  // No names are given in the wire record, so the ids serve as name and label.
  EXPECT_EQ(run.evalSetName, "es");
  EXPECT_EQ(run.candidateLabel, "v2");
  EXPECT_FALSE(run.configSnapshot || run.triggeredBy);
  EXPECT_EQ(run.aggregate, (ReplayRunAggregate{10, 3, 2, 4, 1, 0, std::nullopt, std::nullopt, 2}));
  EXPECT_TRUE(run.caseResults.empty());
}

TEST(FlywheelWireMapping, ResultsPairWithTheFirstComparisonOfTheirCase) {
  fw::ReplayRunDetailEnvelope detail;
  detail.replayRun = runWire();
  fw::ReplayCaseResultWireDTO a{"r1", "case_a", "", "", "", "", std::nullopt};
  fw::ReplayCaseResultWireDTO b{"r2", "case_b", "", "", "", "", std::nullopt};
  fw::ReplayCaseResultWireDTO a2{"r3", "case_a", "", "", "", "", std::nullopt};
  detail.results = {a, b, a2};
  // Both comparisons belong to case_a and disagree. Pairing goes by case id and not by position,
  // so c1 decides for r1 and r3 alike, and c2 has no effect.
  detail.comparisons = {comparison("c1", "case_a", "improved"), comparison("c2", "case_a", "regressed")};
  auto run = fw::mapReplayRunDetail(detail);
  ASSERT_EQ(run.caseResults.size(), 3u);
  EXPECT_EQ(run.caseResults[0].outcome, CaseOutcome::improved);
  EXPECT_EQ(run.caseResults[1].outcome, CaseOutcome::skipped);  // no comparison, no error
  EXPECT_EQ(run.caseResults[2].outcome, CaseOutcome::improved);
  // The total is the run's requested count of 10, not the 3 results in the detail.
  EXPECT_EQ(run.aggregate.totalCases, 10);
}

TEST(FlywheelWireMapping, CaseResultWithoutAComparison) {
  fw::ReplayCaseResultWireDTO r{"r", "case", " ts ", "", "", "   ", 0.7};
  auto blankError = fw::mapReplayCaseResult(r, nullptr);
  EXPECT_EQ(blankError.outcome, CaseOutcome::error);  // a message of blanks counts
  // The outcome looks at the message as received, but a blank message is not passed on as text.
  EXPECT_FALSE(blankError.errorMessage);
  EXPECT_EQ(blankError.candidateScore, 0.7);
  EXPECT_FALSE(blankError.baselineScore || blankError.scoreDelta);
  EXPECT_TRUE(blankError.regressionDetails.empty());
  // The label is trimmed too, from " ts " to "ts".
  EXPECT_EQ(blankError.label, "ts");
  // With a truly empty message the same result turns from error to skipped.
  r.errorMessage = "";
  r.traceId = "tr";
  EXPECT_EQ(fw::mapReplayCaseResult(r, nullptr).outcome, CaseOutcome::skipped);
  EXPECT_EQ(fw::mapReplayCaseResult(r, nullptr).label, "tr");
  // With both trace ids empty, the case id is the last resort for the label.
  r.traceId = r.traceSummaryId = "";
  EXPECT_EQ(fw::mapReplayCaseResult(r, nullptr).label, "case");
}

TEST(FlywheelWireMapping, CaseOutcomesAndCandidateScoreFallback) {
  fw::ReplayCaseResultWireDTO r{"r", "case", "", "", "", "", 0.4};
  // A comparison's outcome must match exactly. "error" is not an outcome it can carry, so it reads
  // as skipped, just as the capitalized "Regressed" does.
  for (auto [text, outcome] : std::vector<std::pair<std::string, CaseOutcome>>{
           {"improved", CaseOutcome::improved}, {"equivalent", CaseOutcome::equivalent},
           {"error", CaseOutcome::skipped}, {"Regressed", CaseOutcome::skipped}}) {
    auto c = comparison("c", "case", text);
    EXPECT_EQ(fw::mapReplayCaseResult(r, &c).outcome, outcome) << text;
    // The comparison has no candidate score, so the result's own 0.4 fills in.
    EXPECT_EQ(fw::mapReplayCaseResult(r, &c).candidateScore, 0.4);
  }
  auto scored = comparison("c", "case", "improved");
  // Once the comparison has a score, 0.9 here, it wins over the result's 0.4.
  scored.candidateScore = 0.9;
  EXPECT_EQ(fw::mapReplayCaseResult(r, &scored).candidateScore, 0.9);
}

TEST(FlywheelWireMapping, RegressionDetailsOfAComparison) {
  auto scoreRegression = comparison("cmp", "case", "regressed");
  scoreRegression.baselineScore = 0.8;
  auto details = fw::regressionDetails(scoreRegression);
  ASSERT_EQ(details.size(), 1u);
  // The statuses are equal, so the regression is put down to the score. Scores are written with
  // two decimals, 0.8 as "0.80", and a missing one as "n/a"; the comparison's summary "s" becomes
  // the text.
  EXPECT_EQ(details[0], (RegressionDetail{"cmp", "score", RegressionSeverity::blocking, "0.80", "n/a", "s", true}));

  auto statusRegression = comparison("cmp", "case", "regressed");
  // Differing statuses move the detail to the "status" dimension, with the two status texts as its
  // values.
  statusRegression.candidateStatus = "failed";
  EXPECT_EQ(fw::regressionDetails(statusRegression)[0].dimension, "status");
  EXPECT_EQ(fw::regressionDetails(statusRegression)[0].baselineValue, "completed");
  EXPECT_EQ(fw::regressionDetails(statusRegression)[0].candidateValue, "failed");

  auto improved = comparison("cmp", "case", "improved");
  // A failed candidate alone gives no detail; the outcome has to be "regressed".
  improved.candidateStatus = "failed";
  EXPECT_TRUE(fw::regressionDetails(improved).empty());
}

TEST(FlywheelWireMapping, MetadataTextsAndURLs) {
  struct Case {
    const char* json;
    std::optional<std::string> note, url;
  };
  // Values that are not text are passed over, so the 3 under "reason" gives way to "pinned", but
  // an empty text still counts as a note. For links "url" goes before "issue_url". Metadata that
  // is blank, broken or not an object gives no value, and no error.
  for (const auto& c : std::vector<Case>{{R"({"reason":3,"note":"pinned"})", "pinned", std::nullopt},
                                         {R"({"summary":"","reason":null})", "", std::nullopt},
                                         {R"({"url":"https://a","issue_url":"https://b"})", std::nullopt, "https://a"},
                                         {R"({"issue_url":"https://b"})", std::nullopt, "https://b"},
                                         {R"(["note"])", std::nullopt, std::nullopt},
                                         {R"("note")", std::nullopt, std::nullopt},
                                         {"   ", std::nullopt, std::nullopt},
                                         {"{broken", std::nullopt, std::nullopt}}) {
    EXPECT_EQ(fw::decodeMetadataText(c.json), c.note) << c.json;
    EXPECT_EQ(fw::decodeMetadataURL(c.json), c.url) << c.json;
  }
}

TEST(FlywheelWireMapping, ProvenanceSourcesPreferTheFirstNonBlankID) {
  fw::EvalSetProvenanceWireDTO wire;
  wire.totalCases = 9;  // kept as received
  fw::EvalCaseProvenanceWireDTO c;
  c.id = "p";
  c.evalCaseId = "case";
  c.sourceKind = "Alert";
  // Blank ids are skipped and the chosen one is trimmed: the trace source passes over " " and
  // takes "tr", and the issue source passes over the empty alert id and takes "rv". The cluster id
  // has nothing behind it, so a blank one leaves the field empty.
  c.traceSummaryId = " ";
  c.traceId = " tr ";
  c.alertId = "";
  c.reviewId = "rv";
  c.clusterId = "  ";
  c.metadataJson = R"({"note":"n"})";
  wire.cases = {c};
  auto provenance = fw::mapEvalSetProvenance(wire);
  EXPECT_EQ(provenance.totalCases, 9);
  const auto& mapped = provenance.cases[0];
  EXPECT_EQ(mapped.kind, EvalCaseProvenanceKind::traceSummary);  // unknown kinds fall back
  EXPECT_EQ(mapped.sourceTraceID, "tr");
  EXPECT_EQ(mapped.sourceIssueID, "rv");
  EXPECT_FALSE(mapped.sourceClusterID);
  EXPECT_FALSE(mapped.promotedBy);
  EXPECT_EQ(mapped.note, "n");
}

TEST(FlywheelWireMapping, RemediationsAndReleaseQualityFallbacks) {
  fw::RemediationWireDTO r;
  r.id = "rem";
  // A blank reference falls back to the record's own id, "rem". The status "done" is not
  // recognized and reads as open, so such a remediation is not taken for a finished one.
  r.externalReference = "  ";
  r.status = "done";
  r.ownerUserId = " ";
  auto link = fw::mapRemediation(r);
  EXPECT_EQ(link.issueID, "rem");
  EXPECT_EQ(link.status, RemediationStatus::open);
  EXPECT_FALSE(link.assignee || link.issueURL);
  EXPECT_TRUE(link.linkedRegressionIDs.empty());

  fw::ReleaseQualityWireDTO release;
  // Values that are not recognized fall to the cautious side: the recommendation becomes
  // holdForReview, the verdict "PASS" becomes incomplete, and the severity "critical" becomes
  // blocking. A new value on the wire therefore cannot read as an approval until it is mapped.
  release.recommendation = "ship_it";
  release.comparison.overallVerdict = "PASS";
  // Severity and the blocking flag are mapped independently, so the result may be of blocking
  // severity with a false flag.
  release.blockingRegressions = {fw::RegressionDetailWireDTO{"g", "score", "critical", "1", "0", "d", false}};
  release.unresolvedRemediations = {r};
  auto summary = fw::mapReleaseQualitySummary(release);
  EXPECT_EQ(summary.recommendation, ReleaseRecommendation::holdForReview);
  EXPECT_EQ(summary.comparison.overallVerdict, ComparisonVerdict::incomplete);
  EXPECT_EQ(summary.blockingRegressions[0].severity, RegressionSeverity::blocking);
  EXPECT_FALSE(summary.blockingRegressions[0].isBlocking);  // as received
  // A remediation inside a release maps to the same link as one mapped alone.
  EXPECT_EQ(summary.unresolvedRemediations[0], link);
}

TEST(FlywheelWireMapping, PromotionBodyAndResponse) {
  // The label is blank and there is no note, which leaves the source kind as the only text for the
  // reason.
  PromotionRequest clusterOnly{.sourceKind = EvalCaseProvenanceKind::intelligenceCluster, .clusterID = " cl/1 ", .label = "  "};
  auto body = fw::promotionBody(clusterOnly);
  auto document = platform::foundation::JsonDocument::parse(body);
  ASSERT_TRUE(document);
  auto object = document->root().get_object().value();
  // Ids that are not set are left out of the body and not sent as null, so three keys remain.
  EXPECT_EQ(object.size(), 3u) << body;
  EXPECT_EQ(platform::foundation::jsonString(document->root(), "source_kind"), "intelligence_cluster");
  EXPECT_EQ(platform::foundation::jsonString(document->root(), "cluster_id"), " cl/1 ");  // ids unchanged
  EXPECT_EQ(platform::foundation::jsonString(document->root(), "promotion_reason"), "intelligence_cluster");

  struct Case {
    std::optional<std::string> note;
    std::string label, reason;
  };
  // The reason is the first text that is not blank, trimmed: the note, then the label, then the
  // kind as in the request above. A note of blanks gives way to " L ", which is sent as "L".
  for (const auto& c : std::vector<Case>{{" why ", "L", "why"}, {"  ", " L ", "L"}, {std::nullopt, "L", "L"}}) {
    PromotionRequest request{.sourceKind = EvalCaseProvenanceKind::alert, .label = c.label, .note = c.note};
    auto parsed = platform::foundation::JsonDocument::parse(fw::promotionBody(request));
    EXPECT_EQ(platform::foundation::jsonString(parsed->root(), "promotion_reason"), c.reason);
  }

  // The merged flag chooses the message and is passed on as it is; the set's id and name come from
  // the eval set in the answer.
  fw::WorkspaceEvalPromotionEnvelope merged{fw::EvalSetWireDTO{"es", "Set", "", 1, 0}, "case", true};
  EXPECT_EQ(fw::mapPromotionResponse(merged), (PromotionResponse{"es", "case", true, "Set", "Merged into existing eval case."}));
  merged.merged = false;
  EXPECT_EQ(fw::mapPromotionResponse(merged).message, "Promoted into eval set.");
}

TEST(FlywheelWireMapping, EvalSetEntriesCarryNoProvenanceOrLatestRun) {
  // The wire record has no field for provenance or a replay, so a freshly mapped entry starts with
  // empty ones; 55 is its update time.
  auto entry = fw::mapEvalSetEntry(fw::EvalSetWireDTO{"es", "Set", "d", 4, 55});
  EXPECT_EQ(entry.provenance, EvalSetProvenance::empty());
  EXPECT_EQ(entry.lastUpdated, 55);
  EXPECT_FALSE(entry.latestReplayStatus || entry.latestReplayRunID);
}

}  // namespace
}  // namespace skorvel
