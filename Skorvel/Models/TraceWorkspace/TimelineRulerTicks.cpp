#include "Skorvel/Models/TraceWorkspace/TimelineRulerTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Platform/Foundation/NumberText.h"

namespace skorvel {

namespace {

constexpr int maximumDigits = 6;

// Fraction digits that show a step of `step` units to two significant digits, dropping the
// trailing zero of a round step (0.76 → 2, 0.5 → 1, 1.3 → 1, 2 → 0, 78 → 0).
int digitsForStep(double step) {
  if (!(step > 0) || !std::isfinite(step)) return 0;
  int digits = std::clamp(1 - int(std::floor(std::log10(step) + 1e-9)), 0, maximumDigits);
  while (digits > 0) {
    const double scaled = step * std::pow(10.0, digits - 1);
    if (std::abs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, scaled)) break;
    --digits;
  }
  return digits;
}

std::string hoursMinutesSeconds(double seconds, int digits) {
  const double scale = std::pow(10.0, digits);
  const auto total = static_cast<std::int64_t>(std::round(seconds * scale));
  const std::int64_t perMinute = static_cast<std::int64_t>(60 * scale);
  const std::int64_t hours = total / (60 * perMinute);
  const std::int64_t minutes = (total / perMinute) % 60;
  const std::int64_t rest = total % perMinute;  // seconds × scale
  std::string out;
  auto add = [&out](std::string part) {
    if (!out.empty()) out += ' ';
    out += part;
  };
  if (hours > 0) add(std::to_string(hours) + "h");
  if (minutes > 0 || (hours > 0 && rest > 0)) add(std::to_string(minutes) + "m");
  if (rest > 0 || out.empty()) add(platform::foundation::formatFixed(double(rest) / scale, digits) + "s");
  return out;
}

// Rounded halves away from zero before the text is written, so 0.5 ms reads "1ms".
std::string fixed(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return platform::foundation::formatFixed(std::round(value * scale) / scale, digits);
}

}  // namespace

std::string timelineRulerLabel(double seconds, double step, int extraDigits) {
  const double t = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
  const double s = std::isfinite(step) && step > 0 ? step : 0.001;
  const int extra = std::clamp(extraDigits, 0, maximumDigits);
  if (t < 1) {
    const int digits = std::min(digitsForStep(s * 1000) + extra, maximumDigits);
    return fixed(t * 1000, digits) + "ms";
  }
  const int digits = std::min(digitsForStep(s) + extra, maximumDigits);
  if (t < 60) return fixed(t, digits) + "s";
  // Hours with minutes, rounded to the minute, while the ticks lie a minute or more apart.
  if (t >= 3600 - 30 && s >= 60 && extra == 0) {
    const auto minutes = static_cast<std::int64_t>(std::round(t / 60));
    std::string out = std::to_string(minutes / 60) + "h";
    if (minutes % 60 != 0) out += " " + std::to_string(minutes % 60) + "m";
    return out;
  }
  return hoursMinutesSeconds(t, digits);
}

std::vector<TimelineRulerTick> computeTimelineRulerTicks(double traceDuration, int preferredTickCount) {
  const double D = std::isfinite(traceDuration) ? std::max(traceDuration, 0.001) : 0.001;
  const int m = std::max(preferredTickCount, 2);
  const double step = D / m;
  std::vector<TimelineRulerTick> ticks;
  ticks.reserve(std::size_t(m) + 1);
  for (int i = 0; i <= m; ++i) ticks.push_back({D / m * i, {}});
  // The step's digits keep neighbours apart; the loop only guards against a rounding tie.
  for (int extra = 0; extra <= maximumDigits; ++extra) {
    bool distinct = true;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      ticks[i].label = timelineRulerLabel(ticks[i].time, step, extra);
      if (i > 0 && ticks[i].label == ticks[i - 1].label) distinct = false;
    }
    if (distinct) break;
  }
  return ticks;
}

std::size_t timelineRulerLabelStride(const std::vector<double>& widths, const std::vector<double>& tickX, double canvasWidth,
                                     double gap) {
  if (widths.size() < 2 || tickX.size() != widths.size()) return 1;
  const std::size_t intervals = widths.size() - 1;
  // Where each label is drawn: on its tick, or moved inwards at the canvas's edges.
  std::vector<double> left(widths.size()), right(widths.size());
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const double centre = timelineRulerLabelCentre(tickX[i], widths[i], canvasWidth);
    left[i] = centre - widths[i] / 2;
    right[i] = centre + widths[i] / 2;
  }
  for (std::size_t k = 1; k < intervals; ++k) {
    if (intervals % k != 0) continue;
    bool clear = true;
    for (std::size_t i = 0; i + k < widths.size() && clear; i += k) clear = right[i] + gap <= left[i + k];
    if (clear) return k;
  }
  return intervals;
}

double timelineRulerLabelCentre(double x, double width, double canvasWidth) {
  if (width >= canvasWidth) return canvasWidth / 2;
  return std::clamp(x, width / 2, canvasWidth - width / 2);
}

}  // namespace skorvel
