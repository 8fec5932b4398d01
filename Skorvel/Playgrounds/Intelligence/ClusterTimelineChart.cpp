#include <algorithm>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceConsoleView.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
namespace pf = platform::foundation;
using ui::VAlign;

namespace {
// The 128-bit product of the unbiased draw; the extension keeps pedantic builds quiet.
__extension__ typedef unsigned __int128 Wide;
}  // namespace

std::vector<double> ConsoleSparkline::values(std::int64_t seed) {
  // Wrapping unsigned arithmetic throughout: any seed gives a series, none overflows.
  std::uint64_t state = (static_cast<std::uint64_t>(seed) + 1) * 0xABCDEFull;
  if (state == 0) state = 0xDEADBEEFCAFEBABEull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  constexpr std::uint64_t top = std::uint64_t(1) << 53;
  constexpr std::uint64_t range = top + 1;  // 0...2^53 inclusive
  constexpr std::uint64_t threshold = top - 2047;  // (2^64 - range) % range
  std::vector<double> out;
  out.reserve(20);
  while (out.size() < 20) {
    std::uint64_t r = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
      const Wide m = static_cast<Wide>(next()) * range;
      if (static_cast<std::uint64_t>(m) < threshold) continue;
      r = static_cast<std::uint64_t>(m >> 64);
      break;
    }
    out.push_back(r == top ? 1.0 : (double(r) * 0x1p-53) * 0.7 + 0.3);
  }
  return out;
}

TimelineGeometry TimelineGeometry::make(const std::vector<IntelligenceCluster>& clusters, double width, double height,
                                        double leftLabel, pf::Date now) {
  TimelineGeometry g;
  g.now = now;
  g.earliest = now - 1'209'600;
  if (!clusters.empty()) {
    g.earliest = clusters.front().firstSeenAt;
    for (const auto& c : clusters) g.earliest = std::min(g.earliest, c.firstSeenAt);
  }
  g.span = now - g.earliest;
  if (!(g.span > 60)) g.span = 60;
  g.leftLabel = leftLabel;
  g.plotWidth = width - leftLabel - 16;
  g.plotHeight = height - 14;
  return g;
}

double TimelineGeometry::x(pf::Date t) const {
  const double raw = leftLabel + (t - earliest) / span * plotWidth;
  return std::clamp(raw, leftLabel, leftLabel + std::max(plotWidth, 0.0));
}

std::pair<double, double> TimelineGeometry::bar(const IntelligenceCluster& cluster) const {
  const double xs = x(cluster.firstSeenAt), xe = x(cluster.lastSeenAt);
  return {xs, std::max(xe - xs, 4.0)};
}

ui::View ClusterTimelineChart::body(ui::Context&) const {
  auto clusters = this->clusters;
  const auto hover = hoverIdx;
  const double pitch = rowHeight, labelWidth = leftLabel;
  const pf::Date now = playgrounds::PlaygroundClock::now();
  return ui::GeometryReader([clusters, hover, pitch, labelWidth, now](ui::Size size) {
    const auto g = TimelineGeometry::make(clusters, size.width, size.height, labelWidth, now);
    ui::Views layers;
    for (int i = 0; i <= 4; ++i)
      layers.push_back(ui::Rectangle()
                           .fill(LinearPalette::hairline)
                           .frame(1, std::max(g.plotHeight, 0.0))
                           .position(labelWidth + g.plotWidth * i / 4, g.plotHeight / 2));
    for (std::size_t i = 0; i < clusters.size(); ++i) {
      const auto& c = clusters[i];
      const double y = TimelineGeometry::rowCentre(i, pitch);
      const ui::Color color = skorvel::tint(c.priorityBand);
      const auto [xs, w] = g.bar(c);
      const bool lit = hover && *hover >= 0 && std::size_t(*hover) == i;
      layers.push_back(ui::HStack(VAlign::center, 6,
                                  {ui::Circle().fill(color).frame(5, 5),
                                   ui::Text(c.title)
                                       .font(LinearType::monoSm)
                                       .foreground(lit ? LinearPalette::text : LinearPalette::textMuted)
                                       .lineLimit(1)
                                       .cutsOnPurpose()
                                       .help(c.title)})
                           .frame(labelWidth - 8, std::nullopt, ui::Alignment::leading())
                           .position((labelWidth - 8) / 2, y)
                           .id(c.id));
      layers.push_back(ui::Capsule().fill(color.opacity(0.85)).frame(w, 6).position(xs + w / 2, y));
      layers.push_back(ui::Circle().fill(color).frame(6, 6).position(g.x(c.lastSeenAt), y));
    }
    const std::string zone = pf::hostTimeZoneID();
    for (int i = 0; i <= 4; ++i)
      layers.push_back(ui::Text(pf::formatDate(g.labelDate(i), "MMM d", zone, "en_US"))
                           .font(LinearType::monoMicro)
                           .foreground(LinearPalette::textFaint)
                           .fixedSize()
                           .position(labelWidth + g.plotWidth * i / 4, g.plotHeight + 8));
    return ui::ZStack(ui::Alignment::topLeading(), std::move(layers));
  });
}

}  // namespace skorvel::intelligenceplayground
