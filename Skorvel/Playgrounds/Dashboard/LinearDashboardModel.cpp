/*
 * Turns metrics, traces and sessions into values a view can draw directly: strings, tints, chart
 * points and bar geometry. The chart helpers feed one another: latencySeries yields the points
 * that ttftSeries, throughputSeriesNormalized and anomalyMarkers take as input, so giving them the
 * same list keeps their scales in step. Likewise pipelineStages feeds pipelineTotal, whose floored
 * result suits the division in pipelineSegments and shareText. Only a random engine per thread,
 * the metrics of no traces and a fixed activity list outlive a call.
 */
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardModel.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <random>
#include <unordered_set>

#include "Platform/Foundation/LocaleText.h"
#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "Skorvel/Services/DashboardViewModel.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::classic {

namespace {

constexpr std::string_view kDash = "\u2014";

// One engine per thread, seeded on that thread's first call, so draws need no lock. Noise and
// point ids share its stream.
std::mt19937_64& randomEngine() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

// Uniform over the closed interval [-r, r].
double noise(double r) {
  // Negated so that a NaN radius also gives 0.
  if (!(r > 0)) return 0;
  // The distribution is half-open and leaves out its upper bound, so the bound moves one
  // representable step past r to let r itself be drawn.
  std::uniform_real_distribution<double> d(-r, std::nextafter(r, std::numeric_limits<double>::infinity()));
  return d(randomEngine());
}

ChartPoint point(double x, double y) { return {.id = randomEngine()(), .x = x, .y = y}; }

std::string plural(std::int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string_view rawValue(HeroVariant v) {
  switch (v) {
    case HeroVariant::editorial: return "editorial";
    case HeroVariant::command: return "command";
    case HeroVariant::ambient: return "ambient";
  }
  return "editorial";
}
std::string_view title(HeroVariant v) {
  switch (v) {
    case HeroVariant::editorial: return "Editorial";
    case HeroVariant::command: return "Command";
    case HeroVariant::ambient: return "Ambient";
  }
  return "Editorial";
}
std::string_view symbol(HeroVariant v) {
  switch (v) {
    case HeroVariant::editorial: return "text.alignleft";
    case HeroVariant::command: return "rectangle.split.3x1";
    case HeroVariant::ambient: return "waveform.path";
  }
  return "text.alignleft";
}

std::string_view rawValue(DashboardTab t) {
  switch (t) {
    case DashboardTab::overview: return "overview";
    case DashboardTab::traces: return "traces";
    case DashboardTab::sessions: return "sessions";
    case DashboardTab::anomalies: return "anomalies";
  }
  return "overview";
}
std::string_view title(DashboardTab t) {
  switch (t) {
    case DashboardTab::overview: return "Overview";
    case DashboardTab::traces: return "Traces";
    case DashboardTab::sessions: return "Sessions";
    case DashboardTab::anomalies: return "Anomalies";
  }
  return "Overview";
}

std::string_view label(Timeframe t) {
  switch (t) {
    case Timeframe::last1h: return "1H";
    case Timeframe::last24h: return "24H";
    case Timeframe::last7d: return "7D";
    case Timeframe::last30d: return "30D";
  }
  return "24H";
}
std::string_view title(Timeframe t) {
  switch (t) {
    case Timeframe::last1h: return "Last hour";
    case Timeframe::last24h: return "Last 24 hours";
    case Timeframe::last7d: return "Last 7 days";
    case Timeframe::last30d: return "Last 30 days";
  }
  return "Last 24 hours";
}

const DashboardMetrics& emptyMetrics() {
  static const DashboardMetrics metrics = DashboardViewModel::compute(std::span<const zolva::tracekit::Trace>{});
  return metrics;
}

std::vector<ChartPoint> latencySeries(std::span<const zolva::tracekit::Trace> traces, const DashboardMetrics& metrics) {
  if (!traces.empty()) {
    std::vector<ChartPoint> out;
    out.reserve(traces.size());
    // x is the trace's position in the span, not its time, so the caller's order is the plotted
    // order.
    for (std::size_t i = 0; i < traces.size(); ++i) out.push_back(point(double(i), traces[i].duration()));
    return out;
  }
  // Without a positive median 0.25 stands in, because a baseline of 0 would draw a flat line at
  // zero.
  const double baseline = metrics.p50Duration > 0 ? metrics.p50Duration : 0.25;
  return syntheticSeries(baseline, 0.45, 48);
}

std::vector<ChartPoint> syntheticSeries(double baseline, double variance, int count) {
  std::vector<ChartPoint> out;
  if (count <= 0) return out;
  // A baseline no caller makes (infinite, not a number) takes the floor: a flat line at zero.
  const double b = std::isfinite(baseline) ? baseline : 0;
  const double v = std::isfinite(variance) ? variance : 0;
  out.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    const double t = double(i) / count * std::numbers::pi;
    // Two slow waves and a little noise ride on the baseline, sized in proportion to it. For b =
    // 0.25 and v = 0.45 the first point has sin 0 = 0 and cos 0 = 1, giving 0.25 + 0.039 = 0.289,
    // give or take 0.0125.
    double y = b + 0.55 * b * v * std::sin(3.1 * t) + 0.35 * b * v * std::cos(1.4 * t) + noise(0.05 * std::abs(b));
    y = std::max(y, 0.15 * b);
    out.push_back(point(i, y));
  }
  return out;
}

// A positive latency becomes 0.40 to 0.56 of itself at the same x, the ratio swaying with the
// index and without noise. Ids are new, so the points can't be matched to the latency list by id.
std::vector<ChartPoint> ttftSeries(const std::vector<ChartPoint>& latency) {
  std::vector<ChartPoint> out;
  out.reserve(latency.size());
  for (std::size_t i = 0; i < latency.size(); ++i) {
    const double y = latency[i].y;
    out.push_back(point(latency[i].x, std::max(0.0, 0.48 * y + 0.08 * y * std::sin(0.4 * double(i)))));
  }
  return out;
}

// Scales throughput into the latency chart's range. With a latency peak of 2.0 the scale is 1.7;
// rates of 20 and 40 are divided by 40 and plot at 0.85 and 1.7. x counts samples from 0, and
// there may be fewer of them than latency points.
std::vector<ChartPoint> throughputSeriesNormalized(const std::vector<ChartPoint>& latency,
                                                   std::span<const DashboardSession> sessions) {
  const std::size_t n = latency.size();
  std::vector<double> values;
  for (const auto& session : sessions) {
    for (const auto& generation : session.llmGenerations) {
      for (const auto& p : generation.points) {
        // This leaves only the innermost loop. Later generations are still entered but stop at
        // their first point, so the cap of n holds.
        if (values.size() >= n) break;
        if (p.tokensPerSecond > 0) values.push_back(p.tokensPerSecond);
      }
    }
  }
  if (values.empty())
    for (const auto& p : syntheticSeries(12, 0.25, int(n))) values.push_back(p.y);
  std::optional<double> latencyMax;
  for (const auto& p : latency) latencyMax = std::max(latencyMax.value_or(p.y), p.y);
  double divisor = 1;
  // The divisor stays 1 unless the peak exceeds 1, so very low rates stay low instead of being
  // stretched to the top.
  if (!values.empty()) {
    const double valuesMax = *std::ranges::max_element(values);
    if (valuesMax > 1) divisor = valuesMax;
  }
  const double scale = latencyMax ? 0.85 * *latencyMax : 0.85;
  std::vector<ChartPoint> out;
  out.reserve(values.size());
  for (std::size_t j = 0; j < values.size(); ++j) out.push_back(point(double(j), scale * values[j] / divisor));
  return out;
}

// Returns at most three points, tallest first rather than by x; equal heights keep their original
// order. They are copies that keep their ids, so a marker can be matched to its chart point.
std::vector<ChartPoint> anomalyMarkers(const std::vector<ChartPoint>& points, std::int64_t anomalyCount) {
  if (anomalyCount < 1 || points.size() < 5) return {};
  std::vector<ChartPoint> sorted = points;
  std::ranges::stable_sort(sorted, [](const ChartPoint& a, const ChartPoint& b) { return a.y > b.y; });
  sorted.resize(std::size_t(std::min<std::int64_t>(anomalyCount, 3)));
  return sorted;
}

std::vector<double> sparkSeries(double base) {
  // Lower bases, and ones that are not numbers at all, take the floor.
  const double b = std::isfinite(base) ? std::max(base, 0.0001) : 0.0001;
  std::vector<double> out;
  out.reserve(16);
  for (int i = 0; i < 16; ++i) {
    // s stops at 15/16. b also shifts the sine's phase below, so different bases differ in shape
    // as well as height.
    const double s = i / 16.0;
    const double value = b + 0.2 * b * std::sin(b + 2.2 * std::numbers::pi * s) +
                         0.1 * b * std::cos(1.1 * std::numbers::pi * s) + noise(0.04 * b);
    out.push_back(std::max(0.0, value));
  }
  return out;
}

HeroStatus heroStatus(const DashboardMetrics& m) {
  using Tone = LinearStatusPill::Tone;
  // The worst case is tested first, since its inputs would also pass the next test. The rate limit
  // is exclusive: 0.02 with two anomalies is still Attention, while a third anomaly makes it
  // Degraded.
  if (m.errorRate > 0.02 || m.anomalyCount >= 3) return {"Degraded", Tone::danger};
  if (m.anomalyCount >= 1 || m.errorRate > 0) return {"Attention", Tone::warning};
  return {"All systems nominal", Tone::nominal};
}

std::string heroHeadline(const DashboardMetrics& m) {
  if (m.totalTraces == 0) return "Awaiting first trace.";
  return platform::foundation::formatGrouped(m.totalTraces) + (m.totalTraces == 1 ? " trace" : " traces") + " observed.";
}

std::string heroProse(const DashboardMetrics& m) {
  if (m.totalTraces < 1)
    return "Launch a Zolva-instrumented app or connect the OTLP receiver to begin observation.";
  std::string out = "Median latency " + TraceFormatter::duration(m.p50Duration) + "; p95 held at " +
                    TraceFormatter::duration(m.p95Duration) + ".";
  // Each optional sentence brings its own leading space, so one can be left out without a stray
  // gap.
  if (m.errorRate > 0) out += " Error rate " + TraceFormatter::errorRate(m.errorRate) + ".";
  if (m.anomalyCount >= 1) out += " " + plural(m.anomalyCount, "anomaly", "anomalies") + " flagged for review.";
  if (m.uniqueModels >= 1) out += " " + plural(m.uniqueModels, "model", "models") + " in rotation.";
  return out;
}

std::optional<std::int64_t> tabCount(DashboardTab tab, const DashboardMetrics& m, std::size_t sessionCount) {
  switch (tab) {
    case DashboardTab::overview: return std::nullopt;
    case DashboardTab::traces: return m.totalTraces;
    case DashboardTab::sessions: return std::int64_t(sessionCount);
    case DashboardTab::anomalies: return m.anomalyCount;
  }
  return std::nullopt;
}

std::string throughputText(double tokensPerSecond, bool withUnit) {
  if (!(tokensPerSecond > 0)) return std::string(kDash);
  return withUnit ? fmt::format("{:.1f} t/s", tokensPerSecond) : fmt::format("{:.1f}", tokensPerSecond);
}

// The spark seeds have floors so that a metric of zero still gives a positive seed, while the
// value text keeps the real figure. An error rate of 0.001 gives 0.1, raised to 0.4; 0.02 gives 2.
std::vector<MiniTileSpec> miniTiles(const DashboardMetrics& m) {
  using namespace LinearPalette;
  const bool errors = m.errorRate > 0;
  return {
      {.label = "Latency p50", .value = TraceFormatter::duration(m.p50Duration),
       .sub = "p95 " + TraceFormatter::duration(m.p95Duration), .tint = accent,
       .sparkSeed = std::max(m.p50Duration, 0.05), .emphasis = false, .delta = -3.2, .deltaGood = true},
      {.label = "TTFT p50", .value = TraceFormatter::duration(m.ttftP50),
       .sub = "p95 " + TraceFormatter::duration(m.ttftP95), .tint = warning, .sparkSeed = std::max(m.ttftP50, 0.02),
       .emphasis = false, .delta = 1.4, .deltaGood = false},
      {.label = "Tokens / sec", .value = throughputText(m.tokensPerSecondP50, false), .sub = "median throughput",
       .tint = success, .sparkSeed = std::max(m.tokensPerSecondP50, 1.0), .emphasis = false, .delta = 6.8,
       .deltaGood = true},
      {.label = "Error rate", .value = TraceFormatter::errorRate(m.errorRate),
       .sub = m.anomalyCount < 1 ? std::string("no anomalies") : plural(m.anomalyCount, "anomaly", "anomalies"),
       .tint = errors ? danger : textMuted, .sparkSeed = std::max(m.errorRate * 100, 0.4), .emphasis = errors,
       .delta = std::nullopt, .deltaGood = false},
      {.label = "Active agents", .value = std::to_string(m.uniqueAgents),
       .sub = std::to_string(m.toolCallCount) + " tool calls", .tint = info,
       .sparkSeed = double(std::max<std::int64_t>(m.uniqueAgents, 1)), .emphasis = false, .delta = std::nullopt,
       .deltaGood = false},
      {.label = "Stalls", .value = std::to_string(m.stalledTokenCount), .sub = "token stalls", .tint = textMuted,
       .sparkSeed = std::max(double(m.stalledTokenCount), 0.5), .emphasis = false, .delta = std::nullopt,
       .deltaGood = false},
  };
}

std::vector<PipelineStage> pipelineStages(const DashboardMetrics& m) {
  using namespace LinearPalette;
  // Fields are filled by position, so each row must keep the order name, p50, p95, p99, colour.
  // The median lands in value, which pipelineTotal and pipelineSegments read.
  return {
      {"Queue", m.queueP50, m.queueP95, m.queueP99, textFaint},
      {"Model load", m.modelLoadP50, m.modelLoadP95, m.modelLoadP99, accent.opacity(0.55)},
      {"Prompt", m.promptEvalP50, m.promptEvalP95, m.promptEvalP99, accent},
      {"TTFT", m.ttftP50, m.ttftP95, m.ttftP99, warning},
      {"Decode", m.decodeP50, m.decodeP95, m.decodeP99, success},
  };
}

double pipelineTotal(const std::vector<PipelineStage>& stages) {
  double sum = 0;
  for (const auto& s : stages) sum += s.value;
  // The floor keeps the result usable as a divisor. An infinite or NaN sum takes it too, which max
  // alone would not ensure.
  return std::isfinite(sum) ? std::max(sum, 0.0001) : 0.0001;
}

// Stages of 1 and 3 with total 4 and width 100: the first gets w = 25 and is drawn 24 wide at 0;
// the last starts at 25 and is 75 wide.
std::vector<BarSegment> pipelineSegments(const std::vector<PipelineStage>& stages, double total, double width) {
  std::vector<BarSegment> out;
  double x = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const double w = stages[i].value / total * width;
    const bool last = i + 1 == stages.size();
    // The last segment takes what is left, not its own share, so rounding can't leave it short of
    // the edge.
    out.push_back({.x = x, .width = std::max(last ? width - x : w - 1, 2.0)});
    // x moves on by the full share, not the drawn width, so a thin stage widened to 2 doesn't
    // shift the ones after it.
    x += w;
  }
  return out;
}

// Each share is rounded alone, so they need not add up to 100: three equal stages read 33% each.
std::string shareText(double value, double total) { return fmt::format("{:.0f}%", value / total * 100); }

std::string showingText(std::size_t count) {
  return "Showing " + std::to_string(std::min(count, kShownSessions)) + " of " + std::to_string(count);
}

std::optional<std::string> firstModelName(const DashboardSession& s) {
  for (const auto& sample : s.inferenceSamples)
    if (sample.modelName) return sample.modelName;
  return std::nullopt;
}

std::string sessionSubtitle(const DashboardSession& s) {
  std::vector<std::string> parts;
  if (s.device.osVersion) parts.push_back(*s.device.osVersion);
  if (auto model = firstModelName(s)) parts.push_back(*model);
  if (parts.empty()) return std::string(kDash);
  return parts.size() == 1 ? parts[0] : parts[0] + " \u00B7 " + parts[1];
}

// For 100, 200 and 205 the result is 220, since 1.1 × 200 beats p99. The minimum of 1 keeps it
// usable as a divisor when the inputs are 0.
double latencyBarScale(double p50, double p95, double p99) { return std::max(std::max(p99, 1.1 * std::max(p50, p95)), 1.0); }

std::string latencyLabel(double p50Ms) { return p50Ms > 0 ? fmt::format("{:.0f}ms", p50Ms) : std::string(kDash); }

double sessionDurationSeconds(const DashboardSession& s) { return std::max(0.0, s.endedAt - s.startedAt); }

bool sessionHasError(const DashboardSession& s, std::span<const zolva::tracekit::Trace> traces) {
  if (s.originTraceIDs.empty()) return false;
  for (const auto& trace : traces)
    if (trace.hasError() && DashboardProductionSnapshot::belongs(trace, s)) return true;
  return false;
}

// GPU has a fixed scale of 100. The other two scales grow with their reading once past the floor,
// so the fraction settles at 1 / 1.25 = 0.8: 512 MB fills half of 1024, but 2048 MB fills 0.8 of
// 2560, which meterColor tints as a warning.
std::vector<Meter> hardwareMeters(const DashboardMetrics& m) {
  const double aneMs = m.aneHardwareExecutionP50 * 1000;
  return {
      {"GPU", "cpu", m.peakGPUPercent, 100, "%"},
      {"Memory", "memorychip", m.peakMemoryMB, std::max(1.25 * m.peakMemoryMB, 1024.0), " MB"},
      {"ANE", "brain", aneMs, std::max(1.25 * aneMs, 50.0), " ms"},
  };
}

double meterFraction(double value, double maxValue) {
  if (!(maxValue > 0) || !std::isfinite(value)) return 0;
  return std::clamp(value / maxValue, 0.0, 1.0);
}

platform::ui::Color meterColor(double fraction) {
  if (fraction >= 0.9) return LinearPalette::danger;
  if (fraction >= 0.75) return LinearPalette::warning;
  return LinearPalette::accent;
}

std::string formatMeter(double value, std::string_view unit) {
  // The unit brings its own space, as in " MB". The choice is made before rounding, so 99.96
  // prints as 100.0 but 100 prints as 100.
  return value < 100 ? fmt::format("{:.1f}{}", value, unit) : fmt::format("{:.0f}{}", value, unit);
}

std::string meterText(double value, std::string_view unit) {
  return value > 0 ? formatMeter(value, unit) : std::string(kDash);
}

const std::vector<ActivityItem>& syntheticActivity() {
  using Tone = LinearStatusPill::Tone;
  // Built once and shared by reference. The ages are literal text and don't advance with the
  // clock.
  static const std::vector<ActivityItem> items{
      {"exclamationmark.triangle.fill", "Latency anomaly detected on llama-3.1-8b-instruct", "2 min ago", Tone::warning},
      {"bolt.fill", "New session opened \u2014 Jorvan's iPhone 15 Pro", "6 min ago", Tone::info},
      // A no-break space and a word joiner keep the figure and its unit on one line.
      {"checkmark", "Throughput recovered \u2014 42.8\u00A0t/\u2060s median", "14 min ago", Tone::nominal},
      {"xmark", "Error on trace a3f1\u202629b2 (timeout)", "28 min ago", Tone::danger},
      {"arrow.triangle.2.circlepath", "Model swap \u2014 phi-3-mini \u2192 gemma-2b-it", "44 min ago", Tone::neutral},
  };
  return items;
}

}  // namespace skorvel::classic
