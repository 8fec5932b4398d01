#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseText.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::vpulse {

namespace fnd = platform::foundation;

namespace {
const char* const kPulseDash = "\u2014";

// Half away from zero, as an integer text; a dash when it does not fit.
std::string pulseRounded(double value) {
  if (!std::isfinite(value)) return kPulseDash;
  const auto n = fnd::checkedInt64(std::round(value));
  return n ? std::to_string(*n) : kPulseDash;
}
}  // namespace

PulseTrend deltaSubtext(double delta, const std::string& suffix, bool invert) {
  PulseTrend t;
  const double m = std::abs(delta);
  if (!(m >= 0.05)) {
    t.glyph = kPulseDash;
  } else {
    t.glyph = delta > 0 ? "\u2191" : "\u2193";
    t.tone = (delta > 0) != invert ? PulseTone::favourable : PulseTone::unfavourable;
  }
  if (suffix == "%") {
    t.magnitude = pulseFixed(m, 1, 2, "%");
  } else {
    t.magnitude = pulseRounded(m);
    if (t.magnitude != kPulseDash) t.magnitude += suffix;
  }
  return t;
}

PulseTrend footerTrend(double delta, bool positiveIsGood) {
  PulseTrend t;
  const double m = std::abs(delta);
  if (!(m >= 0.005)) {
    t.glyph = kPulseDash;
  } else {
    t.glyph = delta > 0 ? "\u2191" : "\u2193";
    t.tone = (delta > 0) == positiveIsGood ? PulseTone::favourable : PulseTone::unfavourable;
  }
  t.magnitude = pulseFixed(m, 100, 0, "%");
  return t;
}

std::vector<double> sparklinePoints(double seed) {
  const std::int64_t s = fnd::checkedInt64(std::isfinite(seed) ? seed : 0).value_or(0);
  std::uint64_t x = s == 0 ? 0x9e3779b97f4a7c15ull : static_cast<std::uint64_t>(s);
  double v = 0.45;
  std::vector<double> out;
  out.reserve(14);
  for (int i = 0; i < 14; ++i) {
    x = x * 0x5851f42d4c957f2dull + 0x14057b7ef767814full;
    const double r = double((x >> 33) & 0xFFFF);
    v = std::clamp(v + (r / 65535.0 - 0.5) * 0.28, 0.08, 0.92);
    out.push_back(v);
  }
  return out;
}

std::string roundedMilliseconds(double seconds) { return pulseRounded(seconds * 1000); }

std::string formatLatency(std::optional<double> seconds) {
  if (!seconds) return kPulseDash;
  const std::string ms = roundedMilliseconds(*seconds);
  return ms == kPulseDash ? ms : ms + "ms";
}

std::string truncatedMilliseconds(std::optional<double> seconds) {
  const auto n = seconds ? fnd::checkedInt64(*seconds * 1000) : std::nullopt;
  return n ? std::to_string(*n) + "ms" : kPulseDash;
}

std::string pulseFixed(double value, double scale, int digits, const char* suffix) {
  if (!std::isfinite(value * scale)) return kPulseDash;
  return fnd::formatFixed(value * scale, digits) + suffix;
}

std::string pulseGrouped(std::int64_t value) {
  std::string text = fnd::formatGrouped(value);
  return text.empty() ? std::to_string(value) : text;
}

std::string absoluteTime(Date date, Date now) {
  const double d = date - now;
  double divisor = 86400;
  const char* unit = "d";
  if (d > -60) divisor = 1, unit = "s";
  else if (d > -3600) divisor = 60, unit = "m";
  else if (d > -86400) divisor = 3600, unit = "h";
  const auto n = std::isfinite(d) ? fnd::checkedInt64(-d / divisor) : std::nullopt;
  return n ? std::to_string(*n) + unit : kPulseDash;
}

std::vector<FeedItem> feedItems(const MissionControlMetrics& metrics, const std::vector<NotableSession>& notable) {
  std::vector<FeedItem> items;
  items.reserve(metrics.activeIncidents.size() + notable.size());
  for (const auto& i : metrics.activeIncidents)
    items.push_back({i.timeAgo,
                     i.severity == Incident::IncidentSeverity::critical ? FeedItem::Severity::critical : FeedItem::Severity::warning,
                     i.description, "Fleet", std::nullopt});
  for (const auto& n : notable) {
    FeedItem::Severity severity = FeedItem::Severity::info;
    switch (n.reason.kind) {
      case NotableReason::Kind::error: severity = FeedItem::Severity::critical; break;
      case NotableReason::Kind::highLatency:
      case NotableReason::Kind::thermal: severity = FeedItem::Severity::warning; break;
      case NotableReason::Kind::anomaly: severity = FeedItem::Severity::info; break;
    }
    items.push_back({n.timestamp, severity, n.reason.description, n.deviceName, n.id()});
  }
  std::stable_sort(items.begin(), items.end(), [](const FeedItem& a, const FeedItem& b) { return a.timestamp > b.timestamp; });
  return items;
}

std::string sessionsCountSubtitle(std::size_t visible, std::size_t total, bool hasActiveFilter, const std::string& keyHint) {
  if (hasActiveFilter && visible != total)
    return std::to_string(visible) + " of " + std::to_string(total) + " \u00b7 " + keyHint + " to focus search";
  return std::to_string(total) + " active \u00b7 click to inspect";
}

std::string modelCellText(const SessionSummary& s) {
  switch (s.runtime) {
    case TraceRuntimeFilter::coreML: return "llama-3.1-8b \u00b7 CoreML";
    case TraceRuntimeFilter::foundationModels: return "system foundation";
    case TraceRuntimeFilter::mlx: return "mistral-7b \u00b7 MLX";
    case TraceRuntimeFilter::ollama: return "llama3:8b \u00b7 ollama";
    case TraceRuntimeFilter::lmStudio: return "lmstudio";
    case TraceRuntimeFilter::llamaCpp: return "phi-3-mini \u00b7 llama.cpp";
    case TraceRuntimeFilter::openClawGateway: return "openclaw gateway";
    case TraceRuntimeFilter::httpAPI: return "http";
    default: return s.trace.displayName();
  }
}

std::string rowAccessibilityLabel(const SessionSummary& s) {
  std::string label = s.deviceName + ", " + std::string(TraceRuntimeFilters::title(s.runtime)) + ", ";
  label += std::to_string(s.spanCount) + " span" + (s.spanCount == 1 ? "" : "s") + ", ";
  if (s.errorCount != 0) label += std::to_string(s.errorCount) + " error" + (s.errorCount == 1 ? "" : "s");
  else label += "no errors";
  label += ", TTFT " + formatLatency(s.ttft);
  label += ", end-to-end " + formatLatency(s.e2e);
  return label;
}

std::optional<std::string> movedFocus(const std::vector<std::string>& ids, const std::optional<std::string>& focused, int step) {
  if (ids.empty()) return std::nullopt;
  const std::size_t n = ids.size();
  std::optional<std::size_t> at;
  if (focused)
    if (auto it = std::find(ids.begin(), ids.end(), *focused); it != ids.end()) at = std::size_t(it - ids.begin());
  std::size_t next;
  if (at) next = (*at + n + (step > 0 ? 1 : n - 1)) % n;
  else next = step < 1 ? n - 1 : 0;
  return ids[next];
}

}  // namespace skorvel::vpulse
