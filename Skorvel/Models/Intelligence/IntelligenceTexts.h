#pragma once
// The texts the intelligence screens derive from model values, kept here so they are tested
// without a view.
#include <cstdint>
#include <string>
#include <string_view>

#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel::intelligencetext {

// What the clusters screen asks of a user who is not signed in to a workspace.
inline constexpr const char* signInText = "Sign in to a workspace to see its intelligence clusters.";

// "%.1f", "%.2f": a number with a fixed count of decimals, as the screens show scores.
std::string fixed(double value, int decimals);
// Longer than 12 characters: "…" and the last 12 (characters, not bytes); else the whole id.
std::string shortTraceID(std::string_view traceID);
// The last `count` characters of `text` (the whole text when shorter).
std::string lastCharacters(std::string_view text, std::size_t count);
// Project, app and environment that are present and not empty, joined by " / "; else "—".
std::string projectAppEnv(const IntelligenceClusterMembership& member);
// Version and platform, joined by " · "; else "—".
std::string versionPlatform(const IntelligenceClusterMembership& member);
// "recency_decay" → "Recency Decay".
std::string rankingLabel(std::string_view name);
// "3 active", or "2 critical · 3 active" when something is critical.
std::string clustersSubHeader(std::size_t critical, std::size_t active);
// What the clusters screen says when a member trace is not loaded locally.
std::string traceNotLoadedMessage(std::string_view traceID);
// A bucket's value, or "— unattributed —" when it is empty.
std::string bucketValue(const IntelligenceSegmentBucket& bucket);
// "Platform ios. 3 clusters, 120 traces, priority 62.5."
std::string bucketAccessibilityLabel(const IntelligenceSegmentBucket& bucket);
// "Slow replies, High priority. 1 traces, 0 negative feedback, 0 escalated reviews, 0 open alerts."
std::string clusterRowAccessibilityLabel(const IntelligenceCluster& cluster);

}  // namespace skorvel::intelligencetext
