/*
 * Plain value records that hold what they are given: nothing here computes one member from
 * another, and equality compares them member by member. ReleaseQualitySummary gathers the other
 * three by value, so they must be defined before it.
 */
#pragma once
// Remediations filed for a run's regressions, and a run's release-quality summary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/Flywheel/FlywheelEnumerations.h"

namespace skorvel {

struct RegressionDetail {
  std::string id;  // for a case: the id of its case comparison
  std::string dimension;
  RegressionSeverity severity = RegressionSeverity::blocking;
  std::string baselineValue;   // formatted for display
  std::string candidateValue;  // formatted for display
  std::string description;
  // Stored apart from severity; setting one does not update the other.
  bool isBlocking = false;
  friend bool operator==(const RegressionDetail&, const RegressionDetail&) = default;
};

struct ComparisonSummary {
  std::string candidateID, candidateLabel, baselineID, baselineLabel;
  std::int64_t totalCases = 0, improved = 0, regressed = 0, equivalent = 0, errored = 0, blockingRegressions = 0;
  // A default-built summary reads as incomplete, not as a pass.
  ComparisonVerdict overallVerdict = ComparisonVerdict::incomplete;
  friend bool operator==(const ComparisonSummary&, const ComparisonSummary&) = default;
};

struct RemediationLink {
  std::string id;
  std::string issueID;  // the tracker's key, e.g. "ENG-4821"
  std::string issueTitle;
  // An absent URL and an empty string are different values and compare unequal.
  std::optional<std::string> issueURL;
  RemediationStatus status = RemediationStatus::open;
  std::optional<std::string> assignee;
  // Plain id strings, with no check that a matching RegressionDetail exists.
  std::vector<std::string> linkedRegressionIDs;
  platform::foundation::Date createdAt = 0;
  platform::foundation::Date updatedAt = 0;
  friend bool operator==(const RemediationLink&, const RemediationLink&) = default;
};

struct ReleaseQualitySummary {
  std::string candidateID, candidateLabel, baselineID, baselineLabel;
  std::int64_t evalSetCount = 0;
  std::int64_t totalCases = 0;
  ComparisonSummary comparison;
  // Separate from comparison.blockingRegressions, which is a count; the list's size need not match
  // it.
  std::vector<RegressionDetail> blockingRegressions;
  std::vector<RemediationLink> unresolvedRemediations;
  ReleaseRecommendation recommendation = ReleaseRecommendation::holdForReview;
  platform::foundation::Date generatedAt = 0;
  // The lists compare in order, so the same remediations in another order make two summaries
  // unequal.
  friend bool operator==(const ReleaseQualitySummary&, const ReleaseQualitySummary&) = default;
};

}  // namespace skorvel
