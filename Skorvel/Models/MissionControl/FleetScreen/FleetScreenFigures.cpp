/*
 * Turns fleet metrics into what a screen draws: texts, severities, arrows, chart points and bar
 * widths. heroTiles is the main assembly, taking a value, its grade, its curve and its delta from
 * the smaller functions, which also stand on their own. Latencies arrive in seconds and rates as
 * fractions, and conversion to milliseconds or percent happens here, at the point of grading or
 * formatting. Absent figures and numbers that cannot be printed end up as a dash rather than as 0.
 * Nothing is kept between calls.
 */
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlFleetFeed.h"

namespace skorvel {

namespace pf = platform::foundation;

namespace {

constexpr const char* kDash = "\u2014";
// The largest magnitude a 64-bit whole number holds, as a double that is safe to compare with.
constexpr double kInt64Limit = 9.2e18;

// The isfinite test refuses NaN and infinities; the limit sits just below the 64-bit maximum of
// about 9.22e18, so an accepted value can be converted to a whole number without overflow.
bool representable(double v) { return std::isfinite(v) && std::fabs(v) < kInt64Limit; }

// The arrow follows the sign, the tone follows the meaning: invert marks figures where a rise is
// bad. A value of 12 with invert gives an up arrow and unfavourable, -12 a down arrow and
// favourable.
FleetDeltaText delta(double value, std::string_view suffix, bool invert, int percentDigits) {
  FleetDeltaText out;
  const double m = std::fabs(value);
  if (!representable(value)) {
    out.glyph = kDash;
    out.magnitude = kDash;
    return out;
  }
  // Too small a change gets no arrow and keeps the default tone, but its magnitude is still
  // printed: 0.04 with "%" and two digits reads 0.04%.
  if (m < 0.05) {
    out.glyph = kDash;
  } else {
    out.glyph = value > 0 ? "\u2191" : "\u2193";
    out.tone = (value > 0) != invert ? FleetDeltaText::Tone::favourable : FleetDeltaText::Tone::unfavourable;
  }
  // Only "%" uses percentDigits; any other suffix is put behind a whole-millisecond text.
  if (suffix == "%") out.magnitude = pf::formatFixed(m, percentDigits) + "%";
  else out.magnitude = MissionControlNumberText::wholeMilliseconds(m) + std::string(suffix);
  return out;
}

}  // namespace

// Limits are inclusive and critical is tested first: with 10 and 20, a value of 10 is a warning
// and 20 is critical. NaN fails both comparisons and comes out nominal.
ObservatoryThresholdSeverity FleetScreenFigures::grade(double value, double warning, double critical) {
  if (value >= critical) return ObservatoryThresholdSeverity::critical;
  if (value >= warning) return ObservatoryThresholdSeverity::warning;
  return ObservatoryThresholdSeverity::nominal;
}

ObservatoryThresholdSeverity FleetScreenFigures::ttftGrade(std::optional<double> seconds) {
  // The limits are in milliseconds, so 0.25 s is graded as 250. An absent figure is nominal, not a
  // warning.
  return seconds ? grade(*seconds * 1000, ttftWarningMs, ttftCriticalMs) : ObservatoryThresholdSeverity::nominal;
}

ObservatoryThresholdSeverity FleetScreenFigures::e2eGrade(std::optional<double> seconds) {
  return seconds ? grade(*seconds * 1000, e2eWarningMs, e2eCriticalMs) : ObservatoryThresholdSeverity::nominal;
}

std::string FleetScreenFigures::fixed(double value, int digits) {
  return representable(value) ? pf::formatFixed(value, digits) : kDash;
}

std::string FleetScreenFigures::grouped(std::int64_t value) { return pf::formatGrouped(value); }

// Takes a fraction and leaves out the sign: 0.0123 becomes 1.23, and the tile supplies "%" as its
// unit.
std::string FleetScreenFigures::errorRateText(double fraction) { return fixed(fraction * 100, 2); }

std::string FleetScreenFigures::millisecondsText(double seconds) {
  return MissionControlNumberText::wholeMilliseconds(seconds * 1000);
}

FleetDeltaText FleetScreenFigures::heroDelta(double value, std::string_view suffix, bool invert) {
  return delta(value, suffix, invert, 2);
}

FleetDeltaText FleetScreenFigures::secondaryDelta(double value, std::string_view suffix, bool invert) {
  return delta(value, suffix, invert, 0);
}

// Scales the curve to 0...1 by its own extremes: {2, 4, 3} becomes {0, 1, 0.5}. Non-finite values
// are dropped first, since a single one would spoil the range, and fewer than two remaining points
// give no curve.
std::vector<double> FleetScreenFigures::sparklinePoints(std::span<const double> values) {
  if (values.size() < 2) return {};
  std::vector<double> kept;
  kept.reserve(values.size());
  for (double v : values)
    if (std::isfinite(v)) kept.push_back(v);
  if (kept.size() < 2) return {};
  const auto [lo, hi] = std::minmax_element(kept.begin(), kept.end());
  const double low = *lo;
  double range = *hi - low;
  // A flat series has range 0; the floor avoids 0 / 0 and puts its points at 0, the bottom of the
  // chart.
  if (range <= 0.000001) range = 0.000001;
  for (double& v : kept) v = (v - low) / range;
  return kept;
}

// Absent entries are removed, not drawn as gaps: {1, absent, 3} becomes the two points {0, 1}.
std::vector<double> FleetScreenFigures::sparklinePoints(std::span<const std::optional<double>> values) {
  std::vector<double> present;
  present.reserve(values.size());
  for (const auto& v : values)
    if (v) present.push_back(*v);
  return sparklinePoints(present);
}

// numericValue stays in the unit that format expects, a fraction or seconds, while delta is
// already in display units: an errorRateDelta of 0.02 becomes 2.
std::vector<FleetHeroTile> FleetScreenFigures::heroTiles(const MissionControlMetrics& m) {
  std::vector<FleetHeroTile> tiles;
  tiles.push_back(FleetHeroTile{
      .label = "ERROR RATE",
      .valueText = errorRateText(m.errorRate),
      .unit = "%",
      .numericValue = m.errorRate,
      .format = errorRateText,
      .severity = grade(m.errorRate, errorRateWarning, errorRateCritical),
      .points = sparklinePoints(std::span<const double>(m.trends.errorRates)),
      .delta = m.hasPreviousWindowData ? std::optional(m.errorRateDelta * 100) : std::nullopt,
      .deltaSuffix = "%",
  });
  auto latency = [&](const char* label, std::optional<double> seconds, std::optional<double> change,
                     const std::vector<std::optional<double>>& series, double warning, double critical) {
    FleetHeroTile t{.label = label, .unit = "ms", .numericValue = seconds, .format = millisecondsText, .deltaSuffix = "ms"};
    t.valueText = seconds ? millisecondsText(*seconds) : kDash;
    // Graded before rounding, so 199.9 ms shows 200 and stays nominal.
    if (seconds) t.severity = grade(*seconds * 1000, warning, critical);
    t.points = sparklinePoints(std::span<const std::optional<double>>(series));
    // Both tests are needed: a previous window may exist without a single sample of this latency.
    if (m.hasPreviousWindowData && change) t.delta = *change * 1000;
    return t;
  };
  tiles.push_back(latency("TTFT P50", m.ttftP50, m.ttftP50Delta, m.trends.ttftP50Milliseconds, ttftWarningMs, ttftCriticalMs));
  tiles.push_back(latency("E2E P50", m.e2eP50, m.e2eP50Delta, m.trends.e2eP50Milliseconds, e2eWarningMs, e2eCriticalMs));
  return tiles;
}

std::string FleetScreenFigures::decodeText(const ThroughputDeltas& throughput) {
  return throughput.decodeSpeed ? fixed(*throughput.decodeSpeed, 1) : kDash;
}

// Screen y grows downwards, hence the subtraction. Points {0, 1, 0.5} in 100 by 20 give (0, 20),
// (50, 0) and (100, 10). Refusing fewer than two points also keeps the divisor of step at 1 or
// more.
std::vector<FleetScreenFigures::Vertex> FleetScreenFigures::sparklineVertices(std::span<const double> points,
                                                                              double width, double height) {
  std::vector<Vertex> out;
  if (points.size() < 2) return out;
  const double step = width / double(points.size() - 1);
  out.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) out.push_back({step * double(i), height - points[i] * height});
  return out;
}

std::string FleetScreenFigures::agentsSubtitle(const ThroughputDeltas& t) {
  // Only when both kinds are missing does the whole line give way; with one missing, a dash takes
  // the place of that count.
  if (!t.hasToolTelemetry && !t.hasModelTelemetry) return "metadata unavailable";
  const std::string tools = t.hasToolTelemetry ? std::to_string(t.uniqueTools) : kDash;
  const std::string models = t.hasModelTelemetry ? std::to_string(t.uniqueModels) : kDash;
  return tools + " tools \u00B7 " + models + " models";
}

std::int64_t FleetScreenFigures::runtimeTotal(std::span<const RuntimeStats> breakdown) {
  std::int64_t total = 0;
  for (const auto& s : breakdown) total += s.traceCount;
  return total;
}

std::string FleetScreenFigures::runtimeCountLine(std::span<const RuntimeStats> breakdown) {
  const std::int64_t total = runtimeTotal(breakdown);
  // Tests the sum, so a breakdown whose entries all count 0 also reads as waiting. Otherwise the
  // trailing number is the count of breakdown entries: 12 traces over 3 runtimes end in 3.
  if (total == 0) return "Awaiting traces";
  return grouped(total) + (total == 1 ? " trace" : " traces") + " \u00B7 " + std::to_string(breakdown.size());
}

std::string FleetScreenFigures::runtimeShare(std::int64_t count, std::int64_t denom) {
  // The floor of 1 prevents a division by zero; 1 of 4 gives 25%.
  return fixed(double(count) / double(std::max<std::int64_t>(denom, 1)) * 100, 0) + "%";
}

std::optional<std::string> FleetScreenFigures::runtimeErrorBadge(double errorRate) {
  // Written as a negation so that NaN gets no badge either. A rate of exactly 0.001 has none, and
  // 0.025 reads "ERR 2.5%".
  if (!(errorRate > 0.001)) return std::nullopt;
  return "ERR " + fixed(errorRate * 100, 1) + "%";
}

std::vector<double> FleetScreenFigures::runtimeSegmentWidths(std::span<const RuntimeStats> breakdown, double width) {
  const double denom = double(std::max<std::int64_t>(runtimeTotal(breakdown), 1));
  std::vector<double> out;
  out.reserve(breakdown.size());
  // The minimum of 2 keeps rare runtimes visible, so the widths can add up to more than width:
  // counts 98, 2 and 0 over 100 give 98, 2 and 2.
  for (const auto& s : breakdown) out.push_back(std::max(double(s.traceCount) / denom * width, 2.0));
  return out;
}

// The difference is negative for past dates, and each unit is cut off, not rounded: 59 s stays
// "59s", 60 s is "1m" and 3599 s is "59m".
std::string FleetScreenFigures::relativeAge(Date date, Date now) {
  const double d = date - now;
  if (!std::isfinite(d)) return kDash;
  // A session stamped after now is as young as can be.
  if (d > 0) return "0s";
  auto whole = [](double v) { return std::to_string(static_cast<long long>(std::trunc(v))); };
  if (d > -60) return whole(-d) + "s";
  if (d > -3600) return whole(-d / 60) + "m";
  if (d > -86400) return whole(-d / 3600) + "h";
  // Converting a double beyond the range of long long is undefined; only the days branch is
  // unbounded, so only it needs this test.
  if (-d / 86400 >= kInt64Limit) return kDash;
  return whole(-d / 86400) + "d";
}

std::string FleetScreenFigures::sessionsCountSubtitle(std::size_t visible, std::size_t total, bool hasActiveFilter,
                                                      std::string_view searchKeyHint) {
  // A filter that hides nothing keeps the plain form. Both forms open with a separator, ready to
  // follow other text.
  if (hasActiveFilter && visible != total)
    return " \u00B7 " + std::to_string(visible) + " of " + std::to_string(total) + " \u00B7 " + std::string(searchKeyHint) +
           " to focus search";
  return " \u00B7 " + std::to_string(total) + " active \u00B7 click to inspect";
}

}  // namespace skorvel
