#pragma once

// The inference runtimes a trace can come from; also the value of the runtime filter of the trace
// list and most screens, persisted as its raw value.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace skorvel {

enum class TraceRuntimeFilter {
  all,
  coreML,
  foundationModels,
  mlx,
  ollama,
  lmStudio,
  llamaCpp,
  openClawGateway,
  httpAPI,
  other,
};

/// An opaque sRGB colour made from a "RRGGBB" text, each channel in 0...1.
struct RuntimeAccentColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  friend bool operator==(const RuntimeAccentColor&, const RuntimeAccentColor&) = default;
};

struct TraceRuntimeFilters {
  TraceRuntimeFilters() = delete;

  /// Declaration order.
  static constexpr std::array<TraceRuntimeFilter, 10> allCases{
      TraceRuntimeFilter::all,      TraceRuntimeFilter::coreML,   TraceRuntimeFilter::foundationModels,
      TraceRuntimeFilter::mlx,      TraceRuntimeFilter::ollama,   TraceRuntimeFilter::lmStudio,
      TraceRuntimeFilter::llamaCpp, TraceRuntimeFilter::openClawGateway, TraceRuntimeFilter::httpAPI,
      TraceRuntimeFilter::other};

  /// The case name ("coreML", "openClawGateway", ...).
  static std::string_view rawValue(TraceRuntimeFilter runtime);
  /// Exactly the ten raw values, case-sensitive.
  static std::optional<TraceRuntimeFilter> fromRawValue(std::string_view raw);
  static std::string_view title(TraceRuntimeFilter runtime);
  static std::string_view shortName(TraceRuntimeFilter runtime);
  /// The theme token behind the accent colour, as "RRGGBB".
  static std::string_view accentColorHex(TraceRuntimeFilter runtime);
  static RuntimeAccentColor accentColor(TraceRuntimeFilter runtime);
};

inline std::string_view rawValue(TraceRuntimeFilter runtime) { return TraceRuntimeFilters::rawValue(runtime); }

}  // namespace skorvel
