#pragma once
// Small wire records for the intelligence client tests; `with` replaces or adds members.
#include <string>

namespace skorvel::intelligencetest {

inline const std::string kClusterMembers =
    R"("id":"c1","workspace_id":"W","category":"QUALITY","kind":"quality_regression","status":"Active",)"
    R"("title":"Slow replies","priority_band":"Critical","trace_count":14,"priority_score":0.86,)"
    R"("first_seen_at":"2025-01-31T09:30:00Z","last_seen_at":"2025-02-01T09:30:00+02:00",)"
    R"("created_at":"2025-01-31T09:30:00Z","updated_at":"2025-01-31T09:30:00Z")";
inline const std::string kSummaryMembers =
    R"("cluster_id":"c1","workspace_id":"W","impact_score":0.88,"score_breakdown_json":"{\"impact\":0.88}",)"
    R"("first_seen_at":"2025-01-31T09:30:00Z","last_seen_at":"2025-01-31T09:30:00Z","updated_at":"2025-01-31T09:30:00Z")";
inline const std::string kMemberMembers =
    R"("cluster_id":"c1","workspace_id":"W","trace_id":"abc","signal_score":0.91,"joined_at":"2025-01-31T09:30:00Z")";

// The record with `extra` members after the base ones (a later duplicate key is not used: simdjson
// takes the first, so tests that replace a member build the record without it).
inline std::string record(const std::string& members, const std::string& extra = "") {
  return "{" + members + (extra.empty() ? "" : "," + extra) + "}";
}

// The base members without `key`.
inline std::string without(std::string members, const std::string& key) {
  const std::string marker = "\"" + key + "\":";
  const auto start = members.find(marker);
  if (start == std::string::npos) return members;
  auto end = members.find(",\"", start + marker.size());
  if (members[start + marker.size()] == '"') {
    const auto close = members.find('"', start + marker.size() + 1);
    end = members.find(',', close);
  }
  if (end == std::string::npos) {
    members.erase(start > 0 ? start - 1 : start);
  } else {
    members.erase(start, end - start + 1);
  }
  return members;
}

inline std::string clusters(const std::string& records) { return R"({"clusters":[)" + records + "]}"; }

}  // namespace skorvel::intelligencetest
