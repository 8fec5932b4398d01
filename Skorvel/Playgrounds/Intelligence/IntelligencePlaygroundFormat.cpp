/*
 * Small helpers that turn scores, ids and dates into the text, tints and widths the designs draw.
 * They depend on their arguments alone, except that relativeTime reads the playground clock on
 * each call and playgroundCanvas keeps one static key.
 */
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Foundation/Fnv.h"
#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/KeyedPicture.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;

// "cluster_pg_001" gives "ZOL-001". Empty pieces are skipped, so "a_b_" gives "ZOL-b".
std::string shortID(std::string_view clusterID) {
  std::string_view last;
  std::size_t start = 0;
  while (start <= clusterID.size()) {
    // The clamp also ends the loop: an unclamped npos plus one would wrap to 0 and start over.
    const std::size_t end = std::min(clusterID.find('_', start), clusterID.size());
    if (end > start) last = clusterID.substr(start, end - start);
    start = end + 1;
  }
  return "ZOL-" + std::string(last.empty() ? clusterID : last);
}

std::string scoreText(double priorityScore) {
  char buffer[64];
  // Rounds instead of truncating: 0.29 * 100 falls just below 29 in binary and still prints "29".
  std::snprintf(buffer, sizeof buffer, "%.0f", priorityScore * 100);
  return buffer;
}

std::string twoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

ui::Color signalColor(double signalScore) {
  if (signalScore >= 0.75) return LinearPalette::danger;
  if (signalScore >= 0.5) return LinearPalette::warning;
  return LinearPalette::textMuted;
}

std::string lastCharacters(std::string_view text, std::size_t count) {
  // Counts bytes, not letters. The size test comes first because the unsigned subtraction would
  // wrap for a shorter text.
  return std::string(text.size() <= count ? text : text.substr(text.size() - count));
}

std::string relativeTime(platform::foundation::Date date) {
  return platform::foundation::formatRelative(date, playgrounds::PlaygroundClock::now(),
                                              platform::foundation::RelativeUnitsStyle::abbreviated);
}

double rankingBarFill(double value, double maximum, double track) {
  if (!(track > 0)) return 0;
  // 0.66 of a maximum of 0.88 fills 75 of a 100-wide track.
  const double fill = value / std::max(maximum, 0.0001) * track;
  if (!(fill > 0)) return 0;  // negative, or NaN
  return std::min(fill, track);
}

ui::View playgroundCanvas() {
  // The canvas shows the same thing at every size: one key stands for all of it.
  static const std::uint64_t key = platform::foundation::fnv1a64(std::string_view("intelligence.playground.canvas"));
  return ui::keyedPicture(key, ui::View(LinearCanvas{}));
}

}  // namespace skorvel::intelligenceplayground
