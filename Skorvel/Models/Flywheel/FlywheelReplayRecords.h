#pragma once
// Replay runs: a candidate evaluator replayed over an eval set and compared case by case with a
// baseline. Scores are the evaluators' numbers as received; durations are milliseconds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/Flywheel/FlywheelEnumerations.h"
#include "Skorvel/Models/Flywheel/FlywheelRemediationRecords.h"

namespace skorvel {

// Counts as received: nothing checks that they add up to totalCases.
struct ReplayRunAggregate {
  std::int64_t totalCases = 0, improved = 0, regressed = 0, equivalent = 0, errored = 0, skipped = 0;
  std::optional<double> meanBaselineScore, meanCandidateScore;
  std::int64_t blockingRegressions = 0;
  friend bool operator==(const ReplayRunAggregate&, const ReplayRunAggregate&) = default;
};

struct ReplayRunCaseResult {
  std::string id;
  std::string evalItemID;
  std::string label;
  CaseOutcome outcome = CaseOutcome::skipped;
  std::optional<double> baselineScore, candidateScore, scoreDelta;
  std::optional<std::string> baselineResponse, candidateResponse;
  std::vector<RegressionDetail> regressionDetails;
  std::vector<RemediationLink> remediationLinks;
  std::optional<double> durationMs;
  std::optional<std::string> errorMessage;

  // The ids of regressionDetails, in order, duplicates kept.
  std::vector<std::string> regressionIDs() const {
    std::vector<std::string> ids;
    ids.reserve(regressionDetails.size());
    for (const auto& detail : regressionDetails) ids.push_back(detail.id);
    return ids;
  }
  friend bool operator==(const ReplayRunCaseResult&, const ReplayRunCaseResult&) = default;
};

struct ReplayRun {
  std::string id;
  std::string evalSetID, evalSetName;
  std::string candidateID, candidateLabel;
  std::optional<std::string> baselineID, baselineLabel;
  ReplayRunStatus status = ReplayRunStatus::queued;
  platform::foundation::Date startedAt = 0;
  std::optional<platform::foundation::Date> completedAt;  // absent while the run has not finished
  ReplayRunAggregate aggregate;
  std::vector<ReplayRunCaseResult> caseResults;  // empty in run lists
  std::optional<std::string> configSnapshot;
  std::optional<std::string> triggeredBy;
  friend bool operator==(const ReplayRun&, const ReplayRun&) = default;
};

}  // namespace skorvel
