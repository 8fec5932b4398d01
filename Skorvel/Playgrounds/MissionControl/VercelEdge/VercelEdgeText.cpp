/*
 * Turns raw metrics into the texts, tones, points and rows that the Edge cards show. The functions
 * share no state, and their results depend only on their arguments. Figures that cannot be printed
 * become an em dash instead of "nan" or "inf", while the drawing helpers put small floors under
 * their divisors so that flat or empty data still gives finite points.
 */
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Foundation/NumberText.h"

namespace skorvel::vedge {

namespace fnd = platform::foundation;

std::string timeAgoLabel(Date date, Date now) {
  // Negative for a past date, so the limits below are negative too. A date 90 seconds back gives
  // -90, which fails the first test and passes the second: 90 / 60 is cut to "1m ago". Exactly -60
  // already counts as a minute.
  const double s = date - now;
  if (!std::isfinite(s)) return "\u2014";
  if (s > 0) return "0s ago";
  double divisor = 86400;
  const char* suffix = "d ago";
  if (s > -60) divisor = 1, suffix = "s ago";
  else if (s > -3600) divisor = 60, suffix = "m ago";
  else if (s > -86400) divisor = 3600, suffix = "h ago";
  const auto n = fnd::checkedInt64(-s / divisor);
  return n ? std::to_string(*n) + suffix : "\u2014";
}

std::string signedFixed(double value, int fractionDigits) {
  if (!std::isfinite(value)) return "\u2014";
  std::string text = fnd::formatFixed(value, fractionDigits);
  // Negative text brings its own sign, so only the rest needs a plus.
  return text.starts_with('-') ? text : "+" + text;
}

std::string edgeMsText(std::optional<double> seconds) {
  if (!seconds || !fnd::checkedInt64(*seconds * 1000)) return "\u2014";
  return fnd::formatFixed(*seconds * 1000, 0) + " ms";
}

std::string edgeScaled(double value, double scale, int fractionDigits, const char* suffix) {
  if (!std::isfinite(value * scale)) return "\u2014";
  return fnd::formatFixed(value * scale, fractionDigits) + suffix;
}

ChipTone chipTone(double value, bool positiveIsGood) {
  // NaN has to leave here: it compares false with 0, so it would pass for a decrease and be called
  // good or bad.
  if (value == 0 || std::isnan(value)) return ChipTone::neutral;
  return (value > 0) == positiveIsGood ? ChipTone::good : ChipTone::bad;
}

std::vector<double> trendValues(double base, int count, double amplitude) {
  std::vector<double> out;
  if (count <= 0) return out;
  // The floor gives a zero or non-finite base a visible wave instead of a flat line.
  const double b = std::isfinite(base) ? std::max(std::abs(base), 0.01) : 0.01;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // A single value sits at t = 0, which avoids dividing by zero.
    const double t = count > 1 ? double(i) / double(count - 1) : 0;
    // About 1.2 turns of a sine plus a slow rise from -0.3 to +0.3 of the amplitude. With b = 1
    // and amplitude 0.1 the first value is 1 + 0.072 - 0.03, about 1.042.
    const double v = b + b * amplitude * std::sin(t * std::numbers::pi * 2.4 + 0.8) + b * amplitude * 0.6 * (t - 0.5);
    out.push_back(std::max(v, 0.0));
  }
  return out;
}

std::vector<platform::ui::Point> sparklinePoints(const std::vector<double>& values, double width, double height) {
  std::vector<platform::ui::Point> out;
  if (values.size() < 2) return out;
  const auto [mnIt, mxIt] = std::minmax_element(values.begin(), values.end());
  const double hi = std::max(*mxIt, 0.0001);
  // Positive data is measured from 0, not from its minimum, so small changes are not blown up: 2
  // and 4 in a height of 10 land at y = 5 and y = 0.
  const double lo = *mnIt > 0 ? 0 : *mnIt;
  const double range = std::max(hi - lo, 0.0001);
  const double n = double(values.size());
  out.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    out.push_back({double(i) / (n - 1) * width, height - (values[i] - lo) / range * height});
  return out;
}

double coverageFraction(const FleetCoverage& c) {
  return c.deployedDevices >= 1 ? double(c.reportingDevices) / double(c.deployedDevices) : 0;
}

std::string edgePercent(double fraction) { return edgeScaled(fraction, 100, 0, "%"); }

std::vector<platform::ui::GridItem> edgeGridColumns() {
  auto column = platform::ui::GridItem::adaptive(280, platform::ui::infinity, kEdgeGridSpacing);
  column.alignment = platform::ui::HAlign::leading;
  return {column};
}

std::vector<const SessionSummary*> recentSessions(const std::vector<SessionSummary>& sessions) {
  // The pointers refer into the caller's vector, which must outlive them and must not reallocate
  // meanwhile. Sorting them avoids copying whole sessions.
  std::vector<const SessionSummary*> rows;
  rows.reserve(sessions.size());
  for (const auto& s : sessions) rows.push_back(&s);
  std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->timestamp > b->timestamp; });
  if (rows.size() > 6) rows.resize(6);
  return rows;
}

}  // namespace skorvel::vedge
