#pragma once
// The Live Ops design's fixed sample content: its records, the health-state enum, the palette and
// every sample list, each built once on first use and shared.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace skorvel {

enum class LiveOpsStatus { healthy, degraded, failed };
std::string_view rawValue(LiveOpsStatus status);
// Exactly "Healthy", "Degraded" or "Failed".
std::optional<LiveOpsStatus> liveOpsStatusFromRaw(std::string_view raw);

namespace LiveOpsStyle {
using C = platform::ui::Color;
inline constexpr C bg = C::rgb(0.012, 0.014, 0.016);
inline constexpr C panel = C::rgb(0.036, 0.04, 0.046);
inline constexpr C panel2 = C::rgb(0.07, 0.076, 0.086);
inline constexpr C border = C::rgb(1, 1, 1, 0.075);
inline constexpr C borderStrong = C::rgb(1, 1, 1, 0.14);
inline constexpr C text = C::rgb(0.91, 0.93, 0.95);
inline constexpr C textMuted = C::rgb(0.7, 0.72, 0.76);
inline constexpr C muted = C::rgb(0.55, 0.58, 0.64);
inline constexpr C faint = C::rgb(0.36, 0.39, 0.45);
inline constexpr C blue = C::rgb(0.3, 0.56, 1);
inline constexpr C violet = C::rgb(0.49, 0.28, 0.88);
inline constexpr C green = C::rgb(0.22, 0.78, 0.39);
inline constexpr C amber = C::rgb(0.96, 0.78, 0.12);
inline constexpr C red = C::rgb(1, 0.31, 0.27);
}  // namespace LiveOpsStyle

platform::ui::Color liveOpsStatusColor(LiveOpsStatus status);

struct LiveOpsMetric {
  std::string id, title, value, unit, delta;
  bool isPositive = true;
  platform::ui::Color color;
  std::vector<double> sparkline;
};

struct LiveOpsIssue {
  std::string id, priority, title;
  int count = 0;
  int trend = 0;
  platform::ui::Color color;
};

struct LiveOpsEvaluator {
  std::string id, name, passRate;
  std::vector<double> trend;
  LiveOpsStatus status = LiveOpsStatus::healthy;
};

struct LiveOpsActivity {
  std::string id, time, title, detail;
  platform::ui::Color color;
};

struct LiveOpsIncident {
  std::string id, priority, title, started, impact, affected, owner, ownerInitials;
  platform::ui::Color ownerColor;
  platform::ui::Color color;
};

struct LiveOpsSession {
  std::string id, model, user;
  LiveOpsStatus status = LiveOpsStatus::healthy;
  std::string p95, ttft, tokens, started;
};

struct LiveOpsNavItem {
  std::string id, title, icon;
  bool isSelected = false;
};

struct LiveOpsHealthBar {
  double healthy = 0, degraded = 0, failed = 0;
};

namespace LiveOpsPreviewData {
const std::vector<LiveOpsMetric>& metrics();
const std::vector<LiveOpsIssue>& issues();
const std::vector<LiveOpsHealthBar>& healthBars();
const std::vector<LiveOpsEvaluator>& evaluators();
const std::vector<LiveOpsActivity>& activity();
const std::vector<LiveOpsIncident>& incidents();
const std::vector<LiveOpsSession>& sessions();
const std::vector<LiveOpsNavItem>& navItems();
}  // namespace LiveOpsPreviewData

// The mini line's points in `rect`: lowest value on the bottom edge, highest on the top, first
// and last on the side edges; none below two values.
std::vector<platform::ui::Point> lineShapePoints(const std::vector<double>& values, platform::ui::Rect rect);

// A health bar's segment heights in a bar `height` high, bottom-up as drawn: healthy, degraded,
// failed.
struct HealthBarHeights {
  double failed = 0, degraded = 0, healthy = 0;
};
HealthBarHeights healthBarHeights(const LiveOpsHealthBar& bar, double height);

}  // namespace skorvel
