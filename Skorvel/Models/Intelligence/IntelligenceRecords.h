#pragma once
// The values the intelligence screens share: an issue cluster, its rollup summary, a member trace,
// one bucket of a segmented summary and the query filter. Plain values compared field by field;
// the wire form is the client's.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/Intelligence/IntelligenceEnums.h"
#include "Skorvel/Models/Intelligence/SharedText.h"

namespace skorvel {

using IntelligenceDate = platform::foundation::Date;

struct IntelligenceDimensionValue {
  std::string label;
  std::string value;
  friend bool operator==(const IntelligenceDimensionValue&, const IntelligenceDimensionValue&) = default;
};

struct IntelligenceCluster {
  std::string id;
  std::string workspaceID;
  IntelligenceClusterCategory category = IntelligenceClusterCategory::unknown;
  IntelligenceClusterKind kind = IntelligenceClusterKind::unknown;
  IntelligenceClusterStatus status = IntelligenceClusterStatus::unknown;
  std::string fingerprint;
  std::string title;
  std::string summary;
  // Shared: most clusters repeat a few values.
  SharedText projectID, appID, environmentID, dominantAppVersion, dominantPlatform, dominantDevice, provider, model,
      toolPath;
  std::string tagSummaryJSON, provenanceJSON, rankingMetadataJSON;
  std::int64_t traceCount = 0, negativeFeedbackCount = 0, escalatedReviewCount = 0, openAlertCount = 0;
  double priorityScore = 0;
  IntelligencePriorityBand priorityBand = IntelligencePriorityBand::unknown;
  IntelligenceDate firstSeenAt = 0, lastSeenAt = 0, createdAt = 0, updatedAt = 0;

  // The dimensions the cluster is tied to, each present and not empty, labelled for chips
  // ("Project", "App", "Env", "Version", "Platform", "Device", "Provider", "Model", "Tool path").
  std::vector<IntelligenceDimensionValue> affectedDimensions() const;
  friend bool operator==(const IntelligenceCluster&, const IntelligenceCluster&) = default;
};

struct IntelligenceIssueSummary {
  struct RankingComponent {
    std::string name;
    double value = 0;
    friend bool operator==(const RankingComponent&, const RankingComponent&) = default;
  };
  // Never empty; largest value first, equal values in the document's order.
  struct RankingBreakdown {
    std::vector<RankingComponent> components;
    friend bool operator==(const RankingBreakdown&, const RankingBreakdown&) = default;
  };

  std::string clusterID;
  std::string workspaceID;
  IntelligenceClusterCategory category = IntelligenceClusterCategory::unknown;
  IntelligenceClusterKind kind = IntelligenceClusterKind::unknown;
  IntelligenceClusterStatus status = IntelligenceClusterStatus::unknown;
  std::string title;
  std::string summary;
  double priorityScore = 0;
  IntelligencePriorityBand priorityBand = IntelligencePriorityBand::unknown;
  std::int64_t recurrenceCount = 0, traceCount = 0, affectedProjectsCount = 0, affectedAppsCount = 0,
               affectedEnvironmentsCount = 0, affectedVersionsCount = 0, negativeFeedbackCount = 0,
               escalatedReviewCount = 0, rejectedReviewCount = 0, needsChangesReviewCount = 0, linkedAlertCount = 0,
               openAlertCount = 0, criticalAlertCount = 0;
  double averageEvaluatorRisk = 0, maxEvaluatorRisk = 0, impactScore = 0;
  std::string scoreBreakdownJSON;
  IntelligenceDate firstSeenAt = 0, lastSeenAt = 0, updatedAt = 0;

  const std::string& id() const { return clusterID; }
  // The numeric members of the breakdown object (true and false as 1 and 0); nothing when the text
  // is blank, not JSON, not an object or has no numeric member.
  std::optional<RankingBreakdown> decodeRankingBreakdown() const;
  friend bool operator==(const IntelligenceIssueSummary&, const IntelligenceIssueSummary&) = default;
};

struct IntelligenceClusterMembership {
  std::string clusterID;
  std::string workspaceID;
  std::string traceSummaryID;
  std::string traceID;
  // Shared: the members of one cluster repeat a few values.
  SharedText projectID, appID, environmentID, appVersion, platform, device, provider, model, toolPath;
  std::string membershipReasonJSON;
  double signalScore = 0;
  IntelligenceDate joinedAt = 0;

  // "c1::ab12": the same trace in two clusters has two identities.
  std::string id() const { return clusterID + "::" + traceID; }
  friend bool operator==(const IntelligenceClusterMembership&, const IntelligenceClusterMembership&) = default;
};

struct IntelligenceSegmentBucket {
  IntelligenceSegmentDimension dimension = IntelligenceSegmentDimension::project;
  std::string value;
  std::int64_t clusterCount = 0, traceCount = 0;
  double priorityScore = 0;
  std::int64_t negativeFeedbackCount = 0, escalatedReviewCount = 0, openAlertCount = 0;

  // "platform:ios"
  std::string id() const { return std::string(rawValue(dimension)) + ":" + value; }
  friend bool operator==(const IntelligenceSegmentBucket&, const IntelligenceSegmentBucket&) = default;
};

using IntelligenceQueryItem = std::pair<std::string, std::string>;

// Empty texts and absent enumerations place no restriction.
struct IntelligenceFilter {
  std::string projectID, appID, environmentID, appVersion, platform, device, provider, model, toolPath;
  std::optional<IntelligenceClusterCategory> category;
  std::optional<IntelligenceClusterKind> kind;
  std::optional<IntelligenceClusterStatus> status;

  static IntelligenceFilter none() { return {}; }
  // The restrictions in a fixed order, texts unchanged; `unknown` enumerations are left out.
  std::vector<IntelligenceQueryItem> queryItems() const;
  friend bool operator==(const IntelligenceFilter&, const IntelligenceFilter&) = default;
};

// The cluster and its summary, as a detail fetch returns them.
struct IntelligenceClusterDetail {
  IntelligenceCluster cluster;
  IntelligenceIssueSummary summary;
  friend bool operator==(const IntelligenceClusterDetail&, const IntelligenceClusterDetail&) = default;
};

}  // namespace skorvel
