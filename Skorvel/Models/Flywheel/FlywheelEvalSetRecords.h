#pragma once
// The eval-set catalogue of a workspace, where a set's cases came from, and the promotion of one
// production signal (trace summary, alert, issue cluster, trace review) into an eval set.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/Flywheel/FlywheelEnumerations.h"

namespace skorvel {

struct EvalCaseProvenance {
  std::string id;
  std::string evalItemID;
  EvalCaseProvenanceKind kind = EvalCaseProvenanceKind::traceSummary;
  std::optional<std::string> sourceTraceID;
  std::optional<std::string> sourceIssueID;
  std::optional<std::string> sourceClusterID;
  platform::foundation::Date promotedAt = 0;
  std::optional<std::string> promotedBy;
  std::optional<std::string> note;
  friend bool operator==(const EvalCaseProvenance&, const EvalCaseProvenance&) = default;
};

// The counts are stored as received: nothing relates them to each other or to `cases`.
struct EvalSetProvenance {
  std::int64_t totalCases = 0;
  std::int64_t fromTraceSummaries = 0;
  std::int64_t fromAlerts = 0;
  std::int64_t fromIntelligenceClusters = 0;
  std::int64_t fromTraceReviews = 0;
  std::vector<EvalCaseProvenance> cases;

  static const EvalSetProvenance& empty() {
    static const EvalSetProvenance none;
    return none;
  }
  friend bool operator==(const EvalSetProvenance&, const EvalSetProvenance&) = default;
};

struct FlywheelEvalSetEntry {
  std::string id;
  std::string name;
  std::string description;
  std::int64_t caseCount = 0;  // as the control plane counts; independent of provenance.totalCases
  EvalSetProvenance provenance;
  platform::foundation::Date lastUpdated = 0;
  std::optional<ReplayRunStatus> latestReplayStatus;
  std::optional<std::string> latestReplayRunID;
  friend bool operator==(const FlywheelEvalSetEntry&, const FlywheelEvalSetEntry&) = default;
};

// Sent as it is: nothing ties sourceKind to the id fields or asks for a target set.
struct PromotionRequest {
  std::optional<std::string> evalSetID;
  std::optional<std::string> newEvalSetName;
  EvalCaseProvenanceKind sourceKind = EvalCaseProvenanceKind::traceSummary;
  std::optional<std::string> traceSummaryID;
  std::optional<std::string> clusterID;
  std::optional<std::string> alertID;
  std::optional<std::string> reviewID;
  std::string label;  // for an issue cluster, its title
  std::optional<std::string> note;
  friend bool operator==(const PromotionRequest&, const PromotionRequest&) = default;
};

struct PromotionResponse {
  std::string evalSetID;
  std::string evalItemID;
  bool deduplicated = false;  // merged into an existing case
  std::string evalSetName;
  std::string message;
  friend bool operator==(const PromotionResponse&, const PromotionResponse&) = default;
};

}  // namespace skorvel
