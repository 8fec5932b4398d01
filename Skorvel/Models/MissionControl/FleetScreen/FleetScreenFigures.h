#pragma once
// The figures of the fleet screen as texts, grades and geometry: the hero tiles' grades and delta
// lines, the secondary cells' deltas and subtitles, the runtime strip's counts, shares and
// segments, sparkline points and ages. Pure functions; the views only lay them out.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

// The grade of a value against its warning and critical thresholds (each reached when equalled).
enum class ObservatoryThresholdSeverity { warning, critical, nominal };

// How a delta reads: the tone picks its colour.
struct FleetDeltaText {
  enum class Tone { neutral, favourable, unfavourable };
  std::string glyph;      // "—", "↑" or "↓"
  std::string magnitude;  // "0.40%", "18ms", "4%"
  Tone tone = Tone::neutral;
  bool operator==(const FleetDeltaText&) const = default;
};

// One hero tile as it reads. A figure without samples is absent: "—" for its value, no grade (so no
// glow) and no delta; its trend line has only the traces that reported it.
struct FleetHeroTile {
  std::string label;
  std::string valueText;
  std::string unit;
  std::optional<double> numericValue;
  // Writes the numeric value as the value text, for the counting transition.
  std::string (*format)(double) = nullptr;
  ObservatoryThresholdSeverity severity = ObservatoryThresholdSeverity::nominal;
  std::vector<double> points;
  // The change against the previous window; absent shows the no-baseline form.
  std::optional<double> delta;
  std::string deltaSuffix;
};

struct FleetScreenFigures {
  FleetScreenFigures() = delete;

  // The fleet's thresholds: error rate (fraction), TTFT p50 and E2E p50 (milliseconds).
  static constexpr double errorRateWarning = 0.01, errorRateCritical = 0.025;
  static constexpr double ttftWarningMs = 200, ttftCriticalMs = 350;
  static constexpr double e2eWarningMs = 600, e2eCriticalMs = 1200;

  static ObservatoryThresholdSeverity grade(double value, double warning, double critical);
  // A session's TTFT or E2E in seconds, graded in milliseconds on the thresholds above; an absent
  // one is nominal.
  static ObservatoryThresholdSeverity ttftGrade(std::optional<double> seconds);
  static ObservatoryThresholdSeverity e2eGrade(std::optional<double> seconds);

  // printf "%.<digits>f", or "—" for a figure that is not finite or beyond the 64-bit range.
  static std::string fixed(double value, int digits);
  // A whole number with "," grouping, or "—" likewise.
  static std::string grouped(std::int64_t value);

  // Hero tiles: "0.99" (percent of a fraction), "200" (whole milliseconds of seconds).
  static std::string errorRateText(double fraction);
  static std::string millisecondsText(double seconds);

  // The hero delta line: magnitude "%.2f%%" for the "%" suffix, else whole units and the suffix.
  static FleetDeltaText heroDelta(double delta, std::string_view suffix, bool invert);
  // The secondary delta: "%.0f%%" for the "%" suffix, else whole units and the suffix.
  static FleetDeltaText secondaryDelta(double delta, std::string_view suffix, bool invert);

  // ERROR RATE, TTFT P50 and E2E P50, in this order.
  static std::vector<FleetHeroTile> heroTiles(const MissionControlMetrics& metrics);
  // The DECODE cell's value: tokens per second with one decimal, "—" without samples.
  static std::string decodeText(const ThroughputDeltas& throughput);

  // Normalised sparkline points (0...1) of the finite values; empty with fewer than two.
  static std::vector<double> sparklinePoints(std::span<const double> values);
  // The same over a series with gaps: absent points are skipped.
  static std::vector<double> sparklinePoints(std::span<const std::optional<double>> values);
  // The line's vertices in a w × h box: x left to right, 1 at the top edge, 0 at the bottom.
  struct Vertex {
    double x = 0, y = 0;
    bool operator==(const Vertex&) const = default;
  };
  static std::vector<Vertex> sparklineVertices(std::span<const double> points, double width, double height);

  // "14 tools · — models", or "metadata unavailable" when neither count is known.
  static std::string agentsSubtitle(const ThroughputDeltas& throughput);

  // Runtime strip: "1,234 traces · 3" or "Awaiting traces"; a share "60%"; the error badge
  // "ERR 0.1%" above 0.1 % errors, none otherwise.
  static std::int64_t runtimeTotal(std::span<const RuntimeStats> breakdown);
  static std::string runtimeCountLine(std::span<const RuntimeStats> breakdown);
  static std::string runtimeShare(std::int64_t count, std::int64_t denom);
  static std::optional<std::string> runtimeErrorBadge(double errorRate);
  // Segment widths of the proportional bar in `width`: count / denom of it, at least 2 points.
  static std::vector<double> runtimeSegmentWidths(std::span<const RuntimeStats> breakdown, double width);

  // "59s", "1m", "23h", "1d": the age of `date` at `now`, cut toward zero; a future date is "0s".
  static std::string relativeAge(Date date, Date now);

  // " · 2 of 5 · Ctrl+F to focus search" while a filter hides rows, else " · 5 active · click to inspect".
  static std::string sessionsCountSubtitle(std::size_t visible, std::size_t total, bool hasActiveFilter,
                                           std::string_view searchKeyHint);
};

}  // namespace skorvel
