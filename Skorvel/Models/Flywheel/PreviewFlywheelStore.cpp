/*
 * Holds the demo data behind the preview client: one eval set, its replay run, and the comparison,
 * release quality and remediation records for that run. The constructor fills the maps, tied
 * together by the two sample ids. Afterwards the public methods take the mutex and hand out
 * copies, so callers never hold references into the maps. Only promote changes the data, and it
 * keeps the eval set entry, its provenance and the display order in step.
 */
#include "Skorvel/Models/Flywheel/PreviewFlywheelStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/Foundation/Unicode.h"
#include "Platform/Foundation/Uuid.h"

namespace skorvel {

namespace pf = platform::foundation;
using Kind = FlywheelAPIError::Kind;

namespace {

// These ids are the keys that join the maps: the eval set names the run as its latest, and the run
// names the eval set it belongs to.
constexpr const char* sampleSetID = "eval_preview_001";
constexpr const char* sampleRunID = "rr_preview_001";

// Returns a copy of the stored value, so the result stays usable after the caller's lock is
// released. The caller must already hold the mutex.
template <class Map>
auto lookup(const Map& map, const std::string& key) -> std::expected<typename Map::mapped_type, FlywheelAPIError> {
  auto it = map.find(key);
  if (it == map.end()) return std::unexpected(FlywheelAPIError::of(Kind::notFound));
  return it->second;
}

// Keeps a missing text apart from a blank one: no value stays no value, while "  " becomes a
// present but empty string.
std::optional<std::string> trimmed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string(pf::trimWhitespace(*text));
}

}  // namespace

PreviewFlywheelStore::PreviewFlywheelStore(bool demoTraces, Clock now) : now_(now) {
  // The clock is read once, so the seeded times keep fixed distances from each other; the run, for
  // example, starts at - 3600 and completes at - 3300.
  const pf::Date at = now_();

  // This one record is copied into the first case result, the release quality summary and the
  // per-run list, so the three places agree.
  const RemediationLink remediation{"rem_preview_001",
                                    "ENG-4821",
                                    "Restore invoice grounding in billing assistant",
                                    "https://github.com/skorvel-demo/billing-assistant/issues/4821",
                                    RemediationStatus::validating,
                                    "Kelda Varrow",
                                    {"reg_preview_001"},
                                    at - 7200,
                                    at - 900};
  // The two score texts repeat the 0.92 and 0.48 of the first case result and have to be changed
  // together with them.
  const RegressionDetail regression{"reg_preview_001",
                                    "groundedness",
                                    RegressionSeverity::blocking,
                                    "0.92",
                                    "0.48",
                                    "Invoice grounding regressed sharply in the candidate evaluator.",
                                    true};

  // The counts are written by hand: 12 cases, of which 7 + 3 + 1 + 1 by source. Adding or removing
  // a case below means changing them, the eval set's case count and the run's results as well.
  EvalSetProvenance provenance{12, 7, 3, 1, 1, {}};
  provenance.cases.push_back(EvalCaseProvenance{"prov_preview_001", "case_preview_001",
                                                EvalCaseProvenanceKind::traceSummary,
                                                demoTraces ? "1000000000000" : "ts_err_4", std::nullopt, std::nullopt,
                                                at - 86400, "Orrin Tabe", "Pinned after a customer-visible regression."});
  provenance.cases.push_back(EvalCaseProvenance{"prov_preview_002", "case_preview_002", EvalCaseProvenanceKind::alert,
                                                std::nullopt, "alert_preview_001", std::nullopt, at - 43200,
                                                "Kelda Varrow", "Promoted from checkout latency alert."});

  // The rest of the twelve cases, so the lists hold as many rows as the counts say: with the two
  // above, seven from trace summaries, three from alerts, one from a cluster and one from a review.
  struct MoreCase {
    EvalCaseProvenanceKind kind;
    const char* source;
    const char* promotedBy;
    const char* note;
  };
  static const MoreCase moreCases[] = {
      {EvalCaseProvenanceKind::traceSummary, "ts_ok_11", "Orrin Tabe", "Refund answers must cite the policy."},
      {EvalCaseProvenanceKind::traceSummary, "ts_ok_12", "Orrin Tabe", "Tax lines were merged in production."},
      {EvalCaseProvenanceKind::alert, "alert_preview_002", "Kelda Varrow", "Promoted from currency mismatch alert."},
      {EvalCaseProvenanceKind::traceSummary, "ts_ok_14", "Orrin Tabe", nullptr},
      {EvalCaseProvenanceKind::traceSummary, "ts_ok_15", "Kelda Varrow", nullptr},
      {EvalCaseProvenanceKind::intelligenceCluster, "cluster_preview_001", "Kelda Varrow", "Recurring duplicate-charge reports."},
      {EvalCaseProvenanceKind::traceSummary, "ts_ok_17", "Orrin Tabe", nullptr},
      {EvalCaseProvenanceKind::traceReview, "review_preview_001", "Kelda Varrow", "Escalated by a reviewer."},
      {EvalCaseProvenanceKind::traceSummary, "ts_ok_19", "Orrin Tabe", nullptr},
      {EvalCaseProvenanceKind::alert, "alert_preview_003", "Kelda Varrow", "Promoted from dunning failure alert."},
  };
  // Counts trace summary rows separately from i, because it picks the demo trace. With demoTraces
  // set, the six such rows in the table get ids ending in 1, 2, 3, 1, 2, 3; without it the counter
  // does not move and the table's own source is used.
  int traceSummaries = 0;
  for (std::size_t i = 0; i < std::size(moreCases); ++i) {
    const MoreCase& c = moreCases[i];
    char number[8];
    // Numbering goes on after the two cases written out above: i = 0 gives "003" and i = 9 gives
    // "012".
    std::snprintf(number, sizeof number, "%03zu", i + 3);
    // Each later row was promoted 3600 earlier than the one before: the first lies 90000 before
    // now, the last 122400.
    EvalCaseProvenance item{std::string("prov_preview_") + number, std::string("case_preview_") + number, c.kind,
                            std::nullopt, std::nullopt, std::nullopt, at - 86400 - 3600.0 * double(i + 1),
                            c.promotedBy, c.note ? std::optional<std::string>(c.note) : std::nullopt};
    switch (c.kind) {
      case EvalCaseProvenanceKind::traceSummary:
        // In demo mode trace summaries point at the demo traces the viewer holds.
        item.sourceTraceID = demoTraces ? "100000000000" + std::to_string(1 + traceSummaries++ % 3) : c.source;
        break;
      case EvalCaseProvenanceKind::intelligenceCluster: item.sourceClusterID = c.source; break;
      // Alerts and reviews share the issue field; promote stores them the same way.
      case EvalCaseProvenanceKind::alert:
      case EvalCaseProvenanceKind::traceReview: item.sourceIssueID = c.source; break;
    }
    provenance.cases.push_back(std::move(item));
  }

  // The entry carries its own copy of the provenance besides the one in provenanceByEvalSetID_.
  // Both must hold the same data, since the list reads one and the provenance lookup the other.
  evalSetsByID_[sampleSetID] = FlywheelEvalSetEntry{
      sampleSetID, "Release Gate - Billing",
      "Production regressions promoted from billing traces, alerts, and review escalations.", 12, provenance,
      at - 3200, ReplayRunStatus::completedWithRegressions, sampleRunID};
  // evalSets walks this order list, so a set that is missing from it would never be listed.
  evalSetOrder_.push_back(sampleSetID);
  provenanceByEvalSetID_[sampleSetID] = provenance;

  ReplayRun run;
  run.id = sampleRunID;
  run.evalSetID = sampleSetID;
  run.evalSetName = "Release Gate - Billing";
  run.candidateID = "eval_candidate_42";
  run.candidateLabel = "Billing Assistant v1.9.0-rc1";
  run.baselineID = "production_baseline";
  run.baselineLabel = "Production baseline";
  run.status = ReplayRunStatus::completedWithRegressions;
  run.startedAt = at - 3600;
  run.completedAt = at - 3300;
  // The figures are not computed from the results. Outcomes add up as 3 + 2 + 6 + 1 = 12; the
  // baseline scores sum to 9.84 over 12 cases, which is 0.82, and the candidate scores to 8.48
  // over the 11 that have one, about 0.77.
  run.aggregate = ReplayRunAggregate{12, 3, 2, 6, 1, 0, 0.82, 0.77, 1};
  run.caseResults.push_back(ReplayRunCaseResult{"case_result_preview_001",
                                                "case_preview_001",
                                                "Invoice summarization",
                                                CaseOutcome::regressed,
                                                0.92,
                                                0.48,
                                                -0.44,
                                                "Invoice INV-2042 for $1,124 is overdue.",
                                                "A recent invoice appears overdue, but the ID is omitted.",
                                                {regression},
                                                {remediation},
                                                842,
                                                std::nullopt});
  run.caseResults.push_back(ReplayRunCaseResult{"case_result_preview_002", "case_preview_002",
                                                "Checkout latency guardrail", CaseOutcome::improved, 0.55, 0.78, 0.23,
                                                "Tool timeout.", "Fallback response with cached inventory succeeded.",
                                                {}, {}, 512, std::nullopt});
  // The other ten results: with the two above, 3 improved, 2 regressed, 6 equivalent and 1 errored;
  // the scores average to the aggregate's 0.82 and 0.77 (the errored case has no candidate score).
  struct MoreResult {
    const char* label;
    CaseOutcome outcome;
    double baseline;
    std::optional<double> candidate;
    double durationMs;
  };
  static const MoreResult moreResults[] = {
      {"Refund policy citation", CaseOutcome::improved, 0.70, 0.76, 910},
      {"Tax line itemization", CaseOutcome::improved, 0.74, 0.78, 780},
      {"Currency conversion note", CaseOutcome::regressed, 0.88, 0.55, 1034},
      {"Invoice due-date extraction", CaseOutcome::equivalent, 0.90, 0.88, 655},
      {"Payment retry guidance", CaseOutcome::equivalent, 0.86, 0.84, 702},
      {"Duplicate charge triage", CaseOutcome::equivalent, 0.84, 0.82, 868},
      {"Subscription proration", CaseOutcome::equivalent, 0.88, 0.87, 731},
      {"Billing address update", CaseOutcome::equivalent, 0.91, 0.89, 498},
      {"Late fee explanation", CaseOutcome::equivalent, 0.85, 0.83, 604},
      {"Dunning email draft", CaseOutcome::error, 0.81, std::nullopt, 30000},
  };
  // Row i gets the same number as row i of moreCases, and evalItemID is the link between them: the
  // refund result and the refund provenance are both case_preview_003. The two tables therefore
  // have to keep the same length and order.
  for (std::size_t i = 0; i < std::size(moreResults); ++i) {
    const MoreResult& r = moreResults[i];
    char number[8];
    std::snprintf(number, sizeof number, "%03zu", i + 3);
    ReplayRunCaseResult result;
    result.id = std::string("case_result_preview_") + number;
    result.evalItemID = std::string("case_preview_") + number;
    result.label = r.label;
    result.outcome = r.outcome;
    result.baselineScore = r.baseline;
    // A case without a candidate score also gets no delta. With both, the currency row gives 0.55
    // - 0.88 = -0.33.
    result.candidateScore = r.candidate;
    // Rounded to hundredths, as the listed scores are.
    if (r.candidate) result.scoreDelta = std::round((*r.candidate - r.baseline) * 100) / 100;
    result.durationMs = r.durationMs;
    if (r.outcome == CaseOutcome::error) result.errorMessage = "Candidate timed out after 30s.";
    // The detail is written for the currency row, the only regressed one in the table. A second
    // regressed row would receive the same id and the same 0.88 and 0.55.
    if (r.outcome == CaseOutcome::regressed)
      result.regressionDetails.push_back(RegressionDetail{"reg_preview_002", "format", RegressionSeverity::medium, "0.88",
                                                          "0.55", "Converted amounts lost their currency symbol.", false});
    run.caseResults.push_back(std::move(result));
  }
  run.configSnapshot = R"({"model":"gpt-5.4-mini","temperature":0.1})";
  run.triggeredBy = "Orrin Tabe";
  // The map takes a copy, so the run has to be complete by this point.
  replayRunsByID_[sampleRunID] = run;

  // Repeats the aggregate's 12, 3, 2, 6 and 1 by hand, so a change to the outcomes must be made in
  // both places.
  const ComparisonSummary comparison{"eval_candidate_42",
                                     "Billing Assistant v1.9.0-rc1",
                                     "production_baseline",
                                     "Production baseline",
                                     12,
                                     3,
                                     2,
                                     6,
                                     1,
                                     1,
                                     ComparisonVerdict::fail};
  comparisonByRunID_[sampleRunID] = comparison;
  // Lists only the blocking regression; reg_preview_002 appears just in its case result.
  releaseQualityByRunID_[sampleRunID] = ReleaseQualitySummary{
      "eval_candidate_42", "Billing Assistant v1.9.0-rc1", "production_baseline", "Production baseline", 1, 12,
      comparison,          {regression},                   {remediation},         ReleaseRecommendation::holdForReview,
      at - 3200};
  remediationsByRunID_[sampleRunID] = {remediation};
}

std::vector<FlywheelEvalSetEntry> PreviewFlywheelStore::evalSets() const {
  std::lock_guard lock(mutex_);
  std::vector<FlywheelEvalSetEntry> entries;
  for (const auto& id : evalSetOrder_)
    if (auto it = evalSetsByID_.find(id); it != evalSetsByID_.end()) entries.push_back(it->second);
  // Newest first. The sort is stable, so sets with equal times stay in the order in which they
  // were added.
  std::ranges::stable_sort(entries, std::ranges::greater{}, &FlywheelEvalSetEntry::lastUpdated);
  return entries;
}

auto PreviewFlywheelStore::provenance(const std::string& evalSetID) const -> Found<EvalSetProvenance> {
  std::lock_guard lock(mutex_);
  return lookup(provenanceByEvalSetID_, evalSetID);
}

std::vector<ReplayRun> PreviewFlywheelStore::replayRuns(const std::optional<std::string>& evalSetID) const {
  std::lock_guard lock(mutex_);
  std::vector<ReplayRun> runs;
  for (const auto& [id, run] : replayRunsByID_)
    if (!evalSetID || run.evalSetID == *evalSetID) runs.push_back(run);
  // A run that has not completed is placed by its start time, so finished and unfinished runs
  // share one newest-first list.
  std::ranges::stable_sort(runs, std::ranges::greater{},
                           [](const ReplayRun& run) { return run.completedAt.value_or(run.startedAt); });
  return runs;
}

auto PreviewFlywheelStore::replayRun(const std::string& id) const -> Found<ReplayRun> {
  std::lock_guard lock(mutex_);
  return lookup(replayRunsByID_, id);
}

auto PreviewFlywheelStore::comparisonSummary(const std::string& runID) const -> Found<ComparisonSummary> {
  std::lock_guard lock(mutex_);
  return lookup(comparisonByRunID_, runID);
}

auto PreviewFlywheelStore::releaseQuality(const std::string& runID) const -> Found<ReleaseQualitySummary> {
  std::lock_guard lock(mutex_);
  return lookup(releaseQualityByRunID_, runID);
}

std::vector<RemediationLink> PreviewFlywheelStore::remediations(const std::optional<std::string>& runID) const {
  std::lock_guard lock(mutex_);
  // For a given run the links come back in stored order, and a run without links gives an empty
  // list. Only the combined list below is sorted, by latest update.
  if (runID) {
    auto it = remediationsByRunID_.find(*runID);
    return it == remediationsByRunID_.end() ? std::vector<RemediationLink>{} : it->second;
  }
  std::vector<RemediationLink> all;
  for (const auto& [id, links] : remediationsByRunID_) all.insert(all.end(), links.begin(), links.end());
  std::ranges::stable_sort(all, std::ranges::greater{}, &RemediationLink::updatedAt);
  return all;
}

// Adds one case to an existing eval set or to a newly made one. The lock is held from start to
// end, so readers never see a count, a case list and an entry that disagree, and two promotions
// cannot take the same ordinal.
PromotionResponse PreviewFlywheelStore::promote(const PromotionRequest& request) {
  std::lock_guard lock(mutex_);
  const pf::Date at = now_();
  const auto note = trimmed(request.note);

  std::string targetID, targetName;
  // Points into evalSetsByID_. That map is not written until the entry has been copied from it
  // near the end, and this order has to stay.
  const FlywheelEvalSetEntry* stored = nullptr;
  // An id that is not in the store is not an error: the code goes on to create a new set under a
  // generated id, and the requested id is dropped.
  if (request.evalSetID) {
    if (auto it = evalSetsByID_.find(*request.evalSetID); it != evalSetsByID_.end()) stored = &it->second;
  }
  if (stored) {
    targetID = stored->id;
    targetName = stored->name;
  } else {
    char id[48];
    // Pads the ordinal to at least three digits: 7 gives "eval_preview_007".
    std::snprintf(id, sizeof id, "eval_preview_%03lld", static_cast<long long>(nextEvalSetOrdinal_));
    targetID = id;
    // A missing or blank name falls back to the ordinal, for example "Preview Promotion 7". The
    // ordinal is raised only after both the id and the name have used it.
    auto name = trimmed(request.newEvalSetName);
    targetName = name && !name->empty() ? *name : "Preview Promotion " + std::to_string(nextEvalSetOrdinal_);
    ++nextEvalSetOrdinal_;
    // Only new sets are appended; adding an existing id again would list that set twice.
    evalSetOrder_.push_back(targetID);
  }

  const std::string caseID = "case_promoted_" + pf::makeUuid().substr(0, 6);
  // One field holds either the alert or the review id, and the alert id wins when both are given.
  EvalCaseProvenance newCase{pf::makeUuid(),
                             caseID,
                             request.sourceKind,
                             request.traceSummaryID,
                             request.alertID ? request.alertID : request.reviewID,
                             request.clusterID,
                             at,
                             "Preview Operator",
                             note};

  // A new set has no stored provenance and starts from the empty one; an existing set continues
  // from its current counts and cases.
  EvalSetProvenance provenance = EvalSetProvenance::empty();
  if (auto it = provenanceByEvalSetID_.find(targetID); it != provenanceByEvalSetID_.end()) provenance = it->second;
  ++provenance.totalCases;
  // The total and one source count rise together: promoting an alert into the untouched sample set
  // turns 12 cases with 3 alerts into 13 with 4. The kind is read here, before newCase is moved
  // into the list.
  switch (newCase.kind) {
    case EvalCaseProvenanceKind::traceSummary: ++provenance.fromTraceSummaries; break;
    case EvalCaseProvenanceKind::alert: ++provenance.fromAlerts; break;
    case EvalCaseProvenanceKind::intelligenceCluster: ++provenance.fromIntelligenceClusters; break;
    case EvalCaseProvenanceKind::traceReview: ++provenance.fromTraceReviews; break;
  }
  provenance.cases.push_back(std::move(newCase));
  // Stored as a copy because the same object is moved into the entry below, after its total has
  // been read for caseCount.
  provenanceByEvalSetID_[targetID] = provenance;

  FlywheelEvalSetEntry entry;
  // An existing set keeps its other fields, such as the description and the latest run, since a
  // promotion does not start a replay.
  if (stored) entry = *stored;
  else entry.description = "Preview-generated eval set promoted from operator context.";
  entry.id = targetID;
  entry.name = targetName;
  entry.caseCount = provenance.totalCases;
  entry.provenance = std::move(provenance);
  // The new time moves the set to the front of evalSets, unless another has a later or equal one.
  entry.lastUpdated = at;
  evalSetsByID_[targetID] = std::move(entry);

  return PromotionResponse{targetID, caseID, false, targetName, "Promoted into eval set."};
}

}  // namespace skorvel
