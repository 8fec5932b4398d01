#include "Skorvel/Playgrounds/Dashboard/LiveOpsModel.h"

#include <algorithm>
#include <array>

namespace skorvel {

std::string_view rawValue(LiveOpsStatus status) {
  switch (status) {
    case LiveOpsStatus::healthy: return "Healthy";
    case LiveOpsStatus::degraded: return "Degraded";
    case LiveOpsStatus::failed: return "Failed";
  }
  return "Healthy";
}

std::optional<LiveOpsStatus> liveOpsStatusFromRaw(std::string_view raw) {
  for (LiveOpsStatus s : {LiveOpsStatus::healthy, LiveOpsStatus::degraded, LiveOpsStatus::failed})
    if (rawValue(s) == raw) return s;
  return std::nullopt;
}

platform::ui::Color liveOpsStatusColor(LiveOpsStatus status) {
  switch (status) {
    case LiveOpsStatus::healthy: return LiveOpsStyle::green;
    case LiveOpsStatus::degraded: return LiveOpsStyle::amber;
    case LiveOpsStatus::failed: return LiveOpsStyle::red;
  }
  return LiveOpsStyle::green;
}

namespace LiveOpsPreviewData {

using namespace LiveOpsStyle;

const std::vector<LiveOpsMetric>& metrics() {
  static const std::vector<LiveOpsMetric> rows{
      {"latency", "P95 Latency", "1.42", "s", "12.4%", true, blue, {0.55, 0.58, 0.59, 0.54, 0.56, 0.52, 0.54, 0.5, 0.53, 0.49}},
      {"errors", "Errors", "0.48", "%", "28.6%", false, red, {0.4, 0.48, 0.55, 0.52, 0.57, 0.5, 0.44, 0.46, 0.41, 0.36}},
      {"ttft", "TTFT (P95)", "420", "ms", "8.7%", true, violet, {0.52, 0.48, 0.49, 0.55, 0.5, 0.57, 0.61, 0.56, 0.49, 0.48}},
      {"throughput", "Throughput", "24.6", "req/s", "6.2%", true, blue, {0.45, 0.38, 0.49, 0.4, 0.52, 0.39, 0.55, 0.42, 0.5, 0.47}},
      {"sessions", "Active Sessions", "128", "", "9", true, green, {}},
  };
  return rows;
}

const std::vector<LiveOpsIssue>& issues() {
  static const std::vector<LiveOpsIssue> rows{
      {"timeout", "P1", "Tool call timeout", 23, 5, red},
      {"model", "P1", "Model response error", 11, 3, red},
      {"context", "P2", "Context length exceeded", 17, 2, amber},
      {"assert", "P2", "Evaluator assertion failed", 9, 1, amber},
      {"retrieval", "P3", "Retrieval returned no results", 14, -2, green},
  };
  return rows;
}

const std::vector<LiveOpsHealthBar>& healthBars() {
  static const std::vector<LiveOpsHealthBar> bars = [] {
    constexpr std::array failures{6, 17, 25, 26, 31, 37};
    constexpr std::array degradations{3, 9, 18, 23, 28, 34, 39};
    std::vector<LiveOpsHealthBar> out;
    for (int i = 0; i < 42; ++i) {
      const double failed = (std::ranges::find(failures, i) != failures.end()) ? 0.065 : 0.026;
      const double degraded = (std::ranges::find(degradations, i) != degradations.end()) ? 0.105 : 0.055;
      out.push_back({.healthy = std::max(1 - failed - degraded, 0.72), .degraded = degraded, .failed = failed});
    }
    return out;
  }();
  return bars;
}

const std::vector<LiveOpsEvaluator>& evaluators() {
  using S = LiveOpsStatus;
  static const std::vector<LiveOpsEvaluator> rows{
      {"answer", "Answer Relevance", "92.1%", {0.5, 0.48, 0.46, 0.49, 0.45, 0.47, 0.52, 0.5, 0.58, 0.67}, S::healthy},
      {"faith", "Faithfulness", "89.3%", {0.44, 0.55, 0.52, 0.58, 0.53, 0.51, 0.55, 0.54, 0.6, 0.65}, S::healthy},
      {"tool", "Tool Call Accuracy", "84.7%", {0.51, 0.49, 0.52, 0.43, 0.47, 0.44, 0.5, 0.46, 0.55, 0.52}, S::degraded},
      {"context", "Context Utilization", "76.2%", {0.65, 0.6, 0.62, 0.55, 0.56, 0.52, 0.5, 0.48, 0.51, 0.47}, S::degraded},
      {"safety", "Safety", "98.6%", {0.52, 0.55, 0.53, 0.57, 0.5, 0.54, 0.56, 0.53, 0.58, 0.62}, S::healthy},
  };
  return rows;
}

const std::vector<LiveOpsActivity>& activity() {
  static const std::vector<LiveOpsActivity> rows{
      {"act1", "09:14:22", "New session started", "sess_01JZ8K3VQ2 - Llama 3.1 8B", green},
      {"act2", "09:14:18", "Tool call completed", "get_weather - 230ms", green},
      {"act3", "09:14:10", "Evaluator run completed", "Faithfulness - 0.89 (pass)", green},
      {"act4", "09:14:07", "Error: Model response error", "sess_01JZ8K1X8D - Mistral 7B", red},
      {"act5", "09:14:03", "Context length exceeded", "sess_01JZ8K0L9N", amber},
  };
  return rows;
}

const std::vector<LiveOpsIncident>& incidents() {
  static const std::vector<LiveOpsIncident> rows{
      {"inc1", "P1", "Increased model errors", "Started 09:08:12 - 6m ago", "Elevated", "12.4% sessions", "sam", "S", blue, red},
      {"inc2", "P2", "Tool timeout rate elevated", "Started 08:57:41 - 16m ago", "Medium", "8.7% sessions", "jordan", "J",
       amber, amber},
  };
  return rows;
}

const std::vector<LiveOpsSession>& sessions() {
  using S = LiveOpsStatus;
  static const std::vector<LiveOpsSession> rows{
      {"sess_01JZ8K3VQ2", "Llama 3.1 8B", "alice", S::healthy, "1.21s", "380ms", "2.4k", "09:14:22"},
      {"sess_01JZ8K3TT9", "Phi-3.5-mini", "bob", S::healthy, "980ms", "290ms", "1.9k", "09:14:18"},
      {"sess_01JZ8K2M7P", "Mistral 7B Instruct", "carol", S::degraded, "2.34s", "610ms", "3.1k", "09:14:10"},
      {"sess_01JZ8K1X8D", "Llama 3.1 8B", "dave", S::failed, "-", "-", "0", "09:14:07"},
      {"sess_01JZ8K0Y6A", "Phi-3.5-mini", "erin", S::healthy, "1.05s", "310ms", "1.2k", "09:13:58"},
  };
  return rows;
}

const std::vector<LiveOpsNavItem>& navItems() {
  static const std::vector<LiveOpsNavItem> rows{
      {"dashboard", "Dashboard", "square.grid.2x2", true},
      {"sessions", "Sessions", "play.circle", false},
      {"tree", "Trace Tree", "point.3.connected.trianglepath.dotted", false},
      {"timeline", "Timeline", "slider.horizontal.3", false},
      {"events", "Events", "checklist", false},
      {"evals", "Evals", "cube", false},
      {"debug", "Debug", "wrench.and.screwdriver", false},
      {"settings", "Settings", "gearshape", false},
  };
  return rows;
}

}  // namespace LiveOpsPreviewData

std::vector<platform::ui::Point> lineShapePoints(const std::vector<double>& values, platform::ui::Rect rect) {
  const std::size_t n = values.size();
  if (n < 2) return {};
  const auto [lo, hi] = std::ranges::minmax(values);
  const double range = hi - lo <= 0.001 ? 0.001 : hi - lo;
  const double step = rect.width / double(n - 1);
  std::vector<platform::ui::Point> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    out.push_back({rect.minX() + step * double(i), rect.maxY() - (values[i] - lo) / range * rect.height});
  return out;
}

HealthBarHeights healthBarHeights(const LiveOpsHealthBar& bar, double height) {
  return {.failed = height * bar.failed, .degraded = height * bar.degraded, .healthy = height * bar.healthy};
}

}  // namespace skorvel
