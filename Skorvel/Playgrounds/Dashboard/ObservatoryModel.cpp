#include "Skorvel/Playgrounds/Dashboard/ObservatoryModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include <fmt/format.h>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::observatory {

StarKind starKind(double latencyMs) {
  if (latencyMs > 650) return StarKind::error;
  if (latencyMs > 400) return StarKind::slow;
  return StarKind::good;
}

platform::ui::Color starColor(StarKind kind) {
  switch (kind) {
    case StarKind::good: return Obs::starWhite;
    case StarKind::slow: return Obs::starAmber;
    case StarKind::error: return Obs::starRed;
  }
  return Obs::starWhite;
}

double LatencyScale::t(double latencyMs) const {
  const double v = std::isfinite(latencyMs) ? std::max(latencyMs, 1.0) : 1.0;
  return (std::log(v) - std::log(lo)) / (std::log(hi) - std::log(lo));
}

LatencyScale latencyScale(std::span<const DashboardSession> sessions) {
  bool any = false;
  double smallest = std::numeric_limits<double>::infinity(), largest = -std::numeric_limits<double>::infinity();
  for (const auto& s : sessions)
    for (const auto& sample : s.inferenceSamples) {
      if (!std::isfinite(sample.latencyMs)) continue;
      any = true;
      smallest = std::min(smallest, sample.latencyMs);
      largest = std::max(largest, sample.latencyMs);
    }
  if (!any) return {.lo = 50, .hi = 1000};
  const double lo = std::max(smallest, 1.0);
  return {.lo = lo, .hi = std::max(lo + 1, largest)};
}

PlotGeometry plotGeometry(platform::ui::Size size, std::size_t sessionCount) {
  PlotGeometry g;
  // Below 440 × 420 the columns and the plot would have negative sizes: they clamp to 0.
  const double free = std::max(0.0, size.width - PlotGeometry::kLeft - PlotGeometry::kRightReserve);
  g.columnWidth = sessionCount ? free / double(sessionCount) : 0;
  g.spread = std::min(0.7 * g.columnWidth, 170.0);
  g.plotHeight = std::max(0.0, size.height - PlotGeometry::kTop - PlotGeometry::kBottomReserve);
  g.labelRowY = size.height - PlotGeometry::kBottomReserve + 18;
  return g;
}

std::string subtitleFor(const DashboardSession& session) {
  std::string model = "\u2014";
  for (const auto& sample : session.inferenceSamples)
    if (sample.modelName) {
      model = *sample.modelName;
      break;
    }
  return model + " \u00B7 " + std::to_string(session.summary().totalInferenceCalls) + " inferences";
}

std::string titleInTwoLines(std::string_view title) {
  std::string shown(title);
  std::size_t best = std::string::npos;
  for (std::size_t i = shown.find(' '); i != std::string::npos; i = shown.find(' ', i + 1)) {
    const auto off = [&](std::size_t at) { return std::abs(double(at) - double(shown.size()) / 2); };
    if (best == std::string::npos || off(i) < off(best)) best = i;
  }
  if (best != std::string::npos) shown[best] = '\n';
  return shown;
}

std::string subtitleInTwoLines(std::string_view subtitle) {
  std::string shown(subtitle);
  // The last separator: a model's name may hold one too.
  if (const auto dot = shown.rfind(" \u00B7 "); dot != std::string::npos) shown[dot + std::string_view(" \u00B7").size()] = '\n';
  return shown;
}

std::vector<Constellation> buildConstellations(std::span<const DashboardSession> sessions, platform::ui::Size size) {
  std::vector<Constellation> out;
  if (sessions.empty()) return out;
  const LatencyScale scale = latencyScale(sessions);
  const PlotGeometry g = plotGeometry(size, sessions.size());
  thread_local std::mt19937_64 ids{std::random_device{}()};
  out.reserve(sessions.size());
  for (std::size_t k = 0; k < sessions.size(); ++k) {
    const auto& session = sessions[k];
    Constellation c{.id = session.id, .title = session.device.name, .subtitle = subtitleFor(session), .stars = {}};
    const std::size_t n = session.inferenceSamples.size();
    for (std::size_t j = 0; j < n; ++j) {
      const auto& sample = session.inferenceSamples[j];
      const double t = scale.t(sample.latencyMs);
      const double x = g.columnWidth * (double(k) + 0.5) + PlotGeometry::kLeft +
                       g.spread * (double(j) / double(std::max<std::size_t>(n, 2) - 1) - 0.5) +
                       6 * std::sin(0.9 * double(k) + 1.7 * double(j));
      c.stars.push_back({.id = ids(),
                         .position = {x, PlotGeometry::kTop + g.plotHeight * t},
                         .brightness = 1 - 0.55 * t,
                         .kind = starKind(sample.latencyMs),
                         .label = fmt::format("{:.0f}ms", sample.latencyMs),
                         .value = sample.modelName.value_or("")});
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<AxisTick> axisTicks(std::span<const DashboardSession> sessions, platform::ui::Size size) {
  const LatencyScale scale = latencyScale(sessions);
  const PlotGeometry g = plotGeometry(size, sessions.size());
  std::vector<AxisTick> out;
  for (const auto& [label, v] : {std::pair{"100 ms", 100.0}, {"250 ms", 250.0}, {"500 ms", 500.0}, {"1 s", 1000.0}})
    out.push_back({label, PlotGeometry::kTop + g.plotHeight * std::clamp(scale.t(v), 0.0, 1.0)});
  return out;
}

double SplitMix64::next() {
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z = z ^ (z >> 31);
  return double(z >> 11) / 9007199254740992.0;  // 2^53
}

platform::ui::Color hsbColor(double hue, double saturation, double brightness) {
  const double h = (hue - std::floor(hue)) * 6;
  const int sector = int(h) % 6;
  const double f = h - std::floor(h);
  const double v = brightness, p = v * (1 - saturation), q = v * (1 - saturation * f), t = v * (1 - saturation * (1 - f));
  const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  return platform::ui::Color::rgb(rgb[sector][0], rgb[sector][1], rgb[sector][2]);
}

std::vector<BackgroundStar> starfield(platform::ui::Size size, double time) {
  SplitMix64 generator;
  std::vector<BackgroundStar> out;
  out.reserve(kStarfieldCount);
  for (int i = 0; i < kStarfieldCount; ++i) {
    const double u1 = generator.next(), u2 = generator.next(), u3 = generator.next(), u4 = generator.next();
    const double phase = 2 * std::numbers::pi * u4;
    const double twinkle = std::sin(0.6 * time + phase);
    const double d = 1.4 * u3 + 0.3;
    const double x = u1 * size.width + 8 * std::sin(0.02 * time + phase);
    out.push_back({.rect = platform::ui::Rect(x, u2 * size.height, d, d),
                   .opacity = (0.5 * twinkle + 0.5) * 0.7 + 0.25,
                   .warm = double(i % 8) / 8 > 0.7});
  }
  return out;
}

std::string dateline(platform::foundation::Date now, std::string_view timeZone) {
  return platform::foundation::uppercased(platform::foundation::formatDate(now, "EEEE \u00B7 d MMMM yyyy", timeZone, "en_US"));
}

std::string volumeLine(const DashboardMetrics& m) {
  return "VOL. " + std::to_string(m.totalTraces) + " \u00B7 ISSUE " + std::to_string(m.totalSpans);
}

std::string coordinates(const DashboardMetrics& m) {
  return fmt::format("RA {:.2f}\u00B0  \u00B7  DEC {:.2f}\u00B0", m.peakGPUPercent / 5, m.peakMemoryMB / 100);
}

std::string observedFrom(std::string_view hostName) {
  // Every occurrence in one pass, as a replacement would: none that the removal forms anew.
  constexpr std::string_view kSuffix = ".local";
  std::string name;
  for (std::size_t at = 0; at < hostName.size();) {
    if (hostName.substr(at).starts_with(kSuffix)) {
      at += kSuffix.size();
      continue;
    }
    name += hostName[at++];
  }
  return "OBSERVED FROM " + platform::foundation::uppercased(name);
}

std::string peakLine(const DashboardMetrics& m) {
  return fmt::format("Peak GPU {:.0f}%   \u00B7   Peak MEM {:.0f} MB", m.peakGPUPercent, m.peakMemoryMB);
}

std::vector<StatLine> instrumentReadings(const DashboardMetrics& m) {
  return {
      {"median altitude", TraceFormatter::duration(m.p50Duration)},
      {"percentile 95", TraceFormatter::duration(m.p95Duration)},
      {"time-to-first", TraceFormatter::duration(m.ttftP50)},
      {"luminosity", fmt::format("{:.0f} t/s", m.tokensPerSecondP50)},
      {"agents observed", std::to_string(m.uniqueAgents)},
      {"aberrant bodies", std::to_string(m.anomalyCount)},
  };
}

}  // namespace skorvel::observatory
