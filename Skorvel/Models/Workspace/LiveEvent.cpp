/*
 * Holds a fixed request log and a hash over its entries that agrees with the struct's memberwise
 * equality, so that they can be keys in unordered containers.
 */
#include "Skorvel/Models/Workspace/LiveEvent.h"

#include <functional>
#include <string_view>

namespace skorvel {

using Tint = WorkspaceMemberPreview::AvatarTint;

// Built on the first call and kept until the program ends, so the returned reference stays good.
// The values are positional: status comes before latency, and both are integers, so a swap would
// compile unnoticed.
const std::vector<LiveEvent>& LiveEvent::samples() {
  static const std::vector<LiveEvent> events{
      {"e1", "14:23:12.847", "dava-ios", Tint::indigo, "GET", "/api/workspaces/dava-ios/traces", "fra1", 200, 142},
      {"e2", "14:23:12.512", "galdro-cash", Tint::mauve, "POST", "/v1/spans/ingest?batch=64", "iad1", 200, 88},
      {"e3", "14:23:11.901", "orbit-labs", Tint::teal, "GET", "/api/workspaces/orbit-labs/members", "sfo1", 200, 31},
      {"e4", "14:23:11.404", "anchor", Tint::amber, "PATCH", "/v1/keys/qz_prod_m4Kd", "fra1", 200, 174},
      {"e5", "14:23:10.882", "reverie", Tint::rose, "POST", "/v1/evals/run?gate=release", "iad1", 202, 412},
      {"e6", "14:23:10.221", "mosaic", Tint::sky, "GET", "/api/workspaces/mosaic/projects/checkout/traces", "iad1", 200, 56},
      {"e7", "14:23:09.733", "dava-ios", Tint::indigo, "DELETE", "/v1/keys/qz_sand_5c2e", "fra1", 204, 64},
      {"e8", "14:23:09.118", "galdro-cash", Tint::mauve, "GET", "/api/billing/invoice/INV-2026-04", "iad1", 304, 12},
      {"e9", "14:23:08.541", "orbit-labs", Tint::teal, "POST", "/v1/integrations/slack/test-message", "sfo1", 502, 1840},
      {"e10", "14:23:08.011", "dava-ios", Tint::indigo, "GET", "/api/intelligence/clusters?since=24h", "fra1", 200, 209},
      {"e11", "14:23:07.402", "mosaic", Tint::sky, "POST", "/v1/spans/ingest?batch=128", "iad1", 200, 102},
      {"e12", "14:23:06.911", "reverie", Tint::rose, "PUT", "/api/workspaces/reverie/settings/notifications", "iad1", 200, 71},
      {"e13", "14:23:06.443", "anchor", Tint::amber, "GET", "/api/workspaces/anchor/usage?cycle=current", "fra1", 200, 24},
      {"e14", "14:23:05.918", "galdro-cash", Tint::mauve, "POST", "/v1/audit/export?since=2026-04-01", "iad1", 200, 318},
  };
  return events;
}

std::size_t hashValue(const LiveEvent& e) {
  std::size_t seed = 0;
  // Shifting the running seed makes the order of the calls count, so equal texts in two fields do
  // not cancel out as with a bare xor.
  auto mix = [&seed](std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ull + (seed << 12) + (seed >> 4); };
  using SV = std::hash<std::string_view>;
  // Each field that operator== compares goes in. One mixed in but not compared would give equal
  // events different hashes and break lookups. std::hash promises equal results only within one
  // run, so the value is not for storage.
  mix(SV{}(e.id));
  mix(SV{}(e.timestamp));
  mix(SV{}(e.workspace));
  mix(SV{}(WorkspaceMemberPreview::rawValue(e.workspaceTint)));
  mix(SV{}(e.method));
  mix(SV{}(e.path));
  mix(SV{}(e.region));
  mix(std::hash<std::int64_t>{}(e.status));
  mix(std::hash<std::int64_t>{}(e.latencyMs));
  return seed;
}

}  // namespace skorvel
