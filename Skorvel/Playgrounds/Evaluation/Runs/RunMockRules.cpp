#include "Skorvel/Playgrounds/Evaluation/Runs/RunMockRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Platform/Foundation/Fnv.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::evalruns {

namespace ui = platform::ui;

ui::Color listScoreTone(double score) {
  if (score >= 0.9) return LinearPalette::success;
  if (score >= 0.8) return LinearPalette::accentHi;
  if (score >= 0.75) return LinearPalette::warning;
  return LinearPalette::danger;
}

double listScoreFill(double score) {
  if (!std::isfinite(score)) return 2;
  return std::max(score * 60, 2.0);
}

std::string listIssuesText(long long issues) { return issues < 1 ? "\u2014" : std::to_string(issues); }

std::uint64_t boardHashMagnitude(std::string_view text) {
  const auto signedHash = static_cast<std::int64_t>(platform::foundation::fnv1a64(text));
  const auto bits = static_cast<std::uint64_t>(signedHash);
  return signedHash < 0 ? ~bits + 1 : bits;
}

double boardChangeValue(std::string_view runID) {
  return (static_cast<double>(boardHashMagnitude(runID) % 90) - 30) / 10;
}

long long boardScorePercent(double score) {
  if (!std::isfinite(score)) return 0;
  return static_cast<long long>(std::clamp(score * 100, -1e15, 1e15));
}

double boardScoreFill(double score) {
  if (!std::isfinite(score)) return 0;
  return std::clamp(score, 0.0, 1.0) * 60;
}

std::string boardModelInitials(std::string_view model) {
  std::string initials;
  for (const char c : model) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || !std::isalnum(u)) continue;
    initials.push_back(static_cast<char>(std::toupper(u)));
    if (initials.size() == 3) break;
  }
  return initials.empty() ? "M" : initials;
}

double boardAvatarHue(std::string_view model) { return static_cast<double>(boardHashMagnitude(model) % 360) / 360; }

ui::Color colorFromHSB(double hue, double saturation, double brightness) {
  const double h = (hue - std::floor(hue)) * 6;
  const double c = brightness * saturation;
  const double x = c * (1 - std::abs(std::fmod(h, 2) - 1));
  const double m = brightness - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return ui::Color::rgb(r + m, g + m, b + m);
}

}  // namespace skorvel::evalruns
