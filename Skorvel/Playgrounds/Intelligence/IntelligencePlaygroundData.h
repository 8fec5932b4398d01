#pragma once
// The playground's sample: ten issue clusters written as constant descriptors and expanded into
// the intelligence model's clusters, summaries, member traces and segment buckets. Every date is
// relative to the moment the bundle is built, so the issues always look recent.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel::intelligenceplayground {

inline constexpr const char* kPlaygroundWorkspaceID = "ws_intelligence_playground";

struct IntelligencePlaygroundData {
  using Date = platform::foundation::Date;

  struct Descriptor {
    std::string id, title, summary;
    IntelligenceClusterCategory category = IntelligenceClusterCategory::unknown;
    IntelligenceClusterKind kind = IntelligenceClusterKind::unknown;
    IntelligenceClusterStatus status = IntelligenceClusterStatus::unknown;
    IntelligencePriorityBand band = IntelligencePriorityBand::unknown;
    std::string project, app, env, version, platform, device, provider, model, toolPath;
    double priorityScore = 0;
    std::int64_t traceCount = 0, negativeFeedback = 0, escalatedReview = 0, openAlerts = 0, criticalAlerts = 0;
    double impact = 0, avgRisk = 0, maxRisk = 0;
    Date firstSeen = 0, lastSeen = 0;
    // Ranking factors in the order written; the JSON keeps that order.
    std::vector<std::pair<std::string, double>> breakdown;

    IntelligenceCluster toCluster(std::string_view workspaceID) const;
    IntelligenceIssueSummary toSummary(std::string_view workspaceID) const;
    std::vector<IntelligenceClusterMembership> toMembers(std::string_view workspaceID, Date now) const;
  };

  struct Bundle {
    Date now = 0;
    std::vector<IntelligenceCluster> clusters;
    std::vector<IntelligenceIssueSummary> summaries;
    std::map<std::string, std::vector<IntelligenceClusterMembership>> members;

    // One bucket per value of the dimension (absent values under ""), highest score first.
    std::vector<IntelligenceSegmentBucket> segmentBuckets(IntelligenceSegmentDimension dimension) const;
  };

  // The ten descriptors with dates relative to `now`.
  static std::vector<Descriptor> descriptors(Date now);
  // Reads the playground clock once.
  static Bundle makeBundle();
  static Bundle makeBundle(Date now);

  // "trace_<id>_<hex>": the low 32 bits, at least three hex digits, of |fnv1a64(id) XOR index|,
  // the hash taken as signed and its magnitude as unsigned, so INT64_MIN has one too.
  static std::string traceID(std::string_view clusterID, std::int64_t index);
};

}  // namespace skorvel::intelligenceplayground
