#pragma once
// What the Observatory design derives: its palette, the logarithmic latency scale, the stars and
// constellations of the sessions, the seeded background starfield and the corner texts.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Services/DashboardMetrics.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::observatory {

namespace Obs {
using C = platform::ui::Color;
inline constexpr C void_ = colorFromHex(0x050610u);
inline constexpr C nebulaCore = colorFromHex(0x2E3F95u);
inline constexpr C nebulaWarm = colorFromHex(0x8B2C6Bu);
inline constexpr C axis = C::rgb(1, 1, 1, 0.12);
inline constexpr C constellation = C::rgb(1, 1, 1, 0.16);
inline constexpr C starWhite = colorFromHex(0xF5F0E1u);
inline constexpr C starAmber = colorFromHex(0xF5B541u);
inline constexpr C starRed = colorFromHex(0xFF6A6Au);
inline constexpr C starGreen = colorFromHex(0x9AE6A7u);
inline constexpr C label = colorFromHex(0xD7D4C7u);
inline constexpr C labelFaint = colorFromHex(0x756F60u);
}  // namespace Obs

enum class StarKind { good, slow, error };
// Above 650 ms aberrant, above 400 ms prolonged, else nominal.
StarKind starKind(double latencyMs);
platform::ui::Color starColor(StarKind kind);

struct StarPoint {
  std::uint64_t id = 0;
  platform::ui::Point position;
  double brightness = 1;  // 0.45 at the slowest latency, 1 at the fastest
  StarKind kind = StarKind::good;
  std::string label;  // "413ms"
  std::string value;  // the model name, or empty
};

struct Constellation {
  std::string id;
  std::string title;
  std::string subtitle;
  std::vector<StarPoint> stars;
};

// Fast at the top: t(lo) = 0, t(hi) = 1 on a logarithmic scale of the samples' latencies.
struct LatencyScale {
  double lo = 50, hi = 1000;
  double t(double latencyMs) const;
};
LatencyScale latencyScale(std::span<const DashboardSession> sessions);

// The plot's geometry in a view of `size`; sizes below what the layout needs clamp to 0.
struct PlotGeometry {
  double columnWidth = 0;  // one column per session
  double spread = 0;
  double plotHeight = 0;
  double labelRowY = 0;
  static constexpr double kLeft = 120, kRightReserve = 320, kTop = 200, kBottomReserve = 220;
};
PlotGeometry plotGeometry(platform::ui::Size size, std::size_t sessionCount);

std::vector<Constellation> buildConstellations(std::span<const DashboardSession> sessions, platform::ui::Size size);
// "llama-3.1-8b-instruct · 8 inferences"; "— · 0 inferences" without a model or calls.
std::string subtitleFor(const DashboardSession& session);

// A constellation's caption block is this wide, centred under its stars.
inline constexpr double kCaptionWidth = 220;
// A caption's lines where its neighbours stand too close for them whole: a title broken at the
// blank nearest its middle ("VEGA" over "SIMULATOR"), a subtitle after its last separator
// ("llama-3.1-8b-instruct ·" over "8 inferences"); a text without one stays as it is.
std::string titleInTwoLines(std::string_view title);
std::string subtitleInTwoLines(std::string_view subtitle);

// The latency axis: "100 ms" to "1 s" at their heights, clamped to the plot.
struct AxisTick {
  std::string label;
  double y = 0;
};
std::vector<AxisTick> axisTicks(std::span<const DashboardSession> sessions, platform::ui::Size size);

// The seeded generator behind the starfield: the same stars every frame and every launch.
struct SplitMix64 {
  static constexpr std::uint64_t kStarfieldSeed = 0x0000000BADC0FFEFull;
  std::uint64_t state = kStarfieldSeed;
  double next();  // in [0, 1)
};

struct BackgroundStar {
  platform::ui::Rect rect;  // the circle's bounds
  double opacity = 1;
  bool warm = false;
};
inline constexpr int kStarfieldCount = 280;
// A colour from hue, saturation and brightness, each 0...1.
platform::ui::Color hsbColor(double hue, double saturation, double brightness);
// The 280 background stars at `time` (seconds since 2001) in a field of `size`.
std::vector<BackgroundStar> starfield(platform::ui::Size size, double time);

// Corner texts.
std::string dateline(platform::foundation::Date now, std::string_view timeZone);  // "MONDAY · 30 DECEMBER 2024"
std::string volumeLine(const DashboardMetrics& m);                                // "VOL. 1284 · ISSUE 18432"
std::string coordinates(const DashboardMetrics& m);                               // "RA 17.40°  ·  DEC 51.20°"
std::string observedFrom(std::string_view hostName);                              // "OBSERVED FROM STUDIO"
std::string peakLine(const DashboardMetrics& m);  // "Peak GPU 87%   ·   Peak MEM 5120 MB"

struct StatLine {
  std::string label;
  std::string value;
};
std::vector<StatLine> instrumentReadings(const DashboardMetrics& m);

}  // namespace skorvel::observatory
