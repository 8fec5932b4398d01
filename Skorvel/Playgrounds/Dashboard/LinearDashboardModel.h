#pragma once
// What the Classic dashboard derives from its metrics and sessions: the enumerations its controls
// switch on, the chart series and sparklines, the status and prose texts, the pipeline stages, the
// hardware meters and the session rows' figures. Plain functions of their inputs; the synthetic
// series draw fresh noise on every call and are never cached.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Services/DashboardMetrics.h"
#include "Skorvel/Theme/LinearControls.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel::classic {

enum class HeroVariant { editorial, command, ambient };
inline constexpr HeroVariant kAllHeroVariants[] = {HeroVariant::editorial, HeroVariant::command, HeroVariant::ambient};
std::string_view rawValue(HeroVariant v);
std::string_view title(HeroVariant v);
std::string_view symbol(HeroVariant v);

enum class DashboardTab { overview, traces, sessions, anomalies };
inline constexpr DashboardTab kAllDashboardTabs[] = {DashboardTab::overview, DashboardTab::traces,
                                                     DashboardTab::sessions, DashboardTab::anomalies};
std::string_view rawValue(DashboardTab t);
std::string_view title(DashboardTab t);

enum class Timeframe { last1h, last24h, last7d, last30d };
inline constexpr Timeframe kAllTimeframes[] = {Timeframe::last1h, Timeframe::last24h, Timeframe::last7d,
                                               Timeframe::last30d};
std::string_view label(Timeframe t);  // "24H"
std::string_view title(Timeframe t);  // "Last 24 hours"

struct ChartPoint {
  std::uint64_t id = 0;  // fresh and random for every point made
  double x = 0;
  double y = 0;
};

// The metrics of no traces.
const DashboardMetrics& emptyMetrics();

// The series generators.
std::vector<ChartPoint> latencySeries(std::span<const zolva::tracekit::Trace> traces, const DashboardMetrics& metrics);
std::vector<ChartPoint> syntheticSeries(double baseline, double variance, int count);
std::vector<ChartPoint> ttftSeries(const std::vector<ChartPoint>& latency);
std::vector<ChartPoint> throughputSeriesNormalized(const std::vector<ChartPoint>& latency,
                                                   std::span<const DashboardSession> sessions);
std::vector<ChartPoint> anomalyMarkers(const std::vector<ChartPoint>& points, std::int64_t anomalyCount);
std::vector<double> sparkSeries(double base);

// The hero's words.
struct HeroStatus {
  std::string label;
  LinearStatusPill::Tone tone;
};
HeroStatus heroStatus(const DashboardMetrics& m);
std::string heroHeadline(const DashboardMetrics& m);
std::string heroProse(const DashboardMetrics& m);

std::optional<std::int64_t> tabCount(DashboardTab tab, const DashboardMetrics& m, std::size_t sessionCount);

// "—" for a throughput of zero or less, else the value in `format` ("%.1f" or "%.1f t/s").
std::string throughputText(double tokensPerSecond, bool withUnit);

// One of the six metric tiles.
struct MiniTileSpec {
  std::string label;
  std::string value;
  std::string sub;
  platform::ui::Color tint;
  double sparkSeed = 0;
  bool emphasis = false;
  std::optional<double> delta;
  bool deltaGood = false;
};
std::vector<MiniTileSpec> miniTiles(const DashboardMetrics& m);

struct PipelineStage {
  std::string name;
  double value = 0, p95 = 0, p99 = 0;
  platform::ui::Color color;
};
std::vector<PipelineStage> pipelineStages(const DashboardMetrics& m);
double pipelineTotal(const std::vector<PipelineStage>& stages);  // never below 0.0001
struct BarSegment {
  double x = 0, width = 0;
};
// Each stage's segment of a bar `width` wide: proportional, a 1-point gap, at least 2 wide, the
// last running to the edge.
std::vector<BarSegment> pipelineSegments(const std::vector<PipelineStage>& stages, double total, double width);
std::string shareText(double value, double total);  // "27%"

// The sessions card.
inline constexpr std::size_t kShownSessions = 8;
std::string showingText(std::size_t count);  // "Showing 8 of 23"
std::string sessionSubtitle(const DashboardSession& s);
// The first model a sample of the session names.
std::optional<std::string> firstModelName(const DashboardSession& s);
// max(p99, 1.1 × max(p50, p95)), at least 1.
double latencyBarScale(double p50, double p95, double p99);
std::string latencyLabel(double p50Ms);  // "120ms" or "—"
double sessionDurationSeconds(const DashboardSession& s);
// True when a trace in error belongs to the session.
bool sessionHasError(const DashboardSession& s, std::span<const zolva::tracekit::Trace> traces);

// The hardware meters.
struct Meter {
  std::string label;
  std::string icon;
  double value = 0;
  double maxValue = 0;
  std::string unit;
};
std::vector<Meter> hardwareMeters(const DashboardMetrics& m);
double meterFraction(double value, double maxValue);
platform::ui::Color meterColor(double fraction);
std::string formatMeter(double value, std::string_view unit);
std::string meterText(double value, std::string_view unit);  // "—" for zero or less

struct ActivityItem {
  std::string icon;
  std::string title;
  std::string timestamp;
  LinearStatusPill::Tone tone;
};
const std::vector<ActivityItem>& syntheticActivity();

}  // namespace skorvel::classic
