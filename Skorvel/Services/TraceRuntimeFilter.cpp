/*
 * Answers every lookup about a runtime from one constant table, with the enum value as the row
 * index. Reading a raw value back walks the same rows, so the two directions cannot drift apart. A
 * new runtime needs its row at the position of its enumerator, or later runtimes would take on
 * each other's names and colours.
 */
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

namespace {

struct RuntimeRow {
  std::string_view raw;
  std::string_view title;
  std::string_view shortName;
  std::string_view accentHex;
};

// Indexed by the enum value.
constexpr std::array<RuntimeRow, 10> rows{{
    {"all", "All", "All", "A1A1AA"},
    {"coreML", "CoreML", "CoreML", "FFD600"},
    {"foundationModels", "Foundation Models", "FM", "39FF14"},
    {"mlx", "MLX", "MLX", "B47AFF"},
    {"ollama", "Ollama", "Ollama", "FF6B2C"},
    {"lmStudio", "LM Studio", "LMS", "14B8A6"},
    {"llamaCpp", "llama.cpp", "llama", "606075"},
    {"openClawGateway", "OpenClaw Gateway", "OClaw", "14B8A6"},
    {"httpAPI", "HTTP API", "HTTP", "A1A1AA"},
    {"other", "Other", "Other", "71717A"},
}};

// The index is not checked, so the argument must be one of the declared enumerators.
const RuntimeRow& row(TraceRuntimeFilter runtime) { return rows[static_cast<std::size_t>(runtime)]; }

// A character that is no hex digit counts as 0 and does not fail.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

std::string_view TraceRuntimeFilters::rawValue(TraceRuntimeFilter runtime) { return row(runtime).raw; }

std::optional<TraceRuntimeFilter> TraceRuntimeFilters::fromRawValue(std::string_view raw) {
  for (TraceRuntimeFilter runtime : allCases) {
    if (row(runtime).raw == raw) return runtime;
  }
  return std::nullopt;
}

std::string_view TraceRuntimeFilters::title(TraceRuntimeFilter runtime) { return row(runtime).title; }

std::string_view TraceRuntimeFilters::shortName(TraceRuntimeFilter runtime) { return row(runtime).shortName; }

std::string_view TraceRuntimeFilters::accentColorHex(TraceRuntimeFilter runtime) { return row(runtime).accentHex; }

RuntimeAccentColor TraceRuntimeFilters::accentColor(TraceRuntimeFilter runtime) {
  const std::string_view hex = row(runtime).accentHex;
  // Two digits make one channel: "6B" is 6 * 16 + 11 = 107, and 107 / 255 is about 0.42.
  auto channel = [&](std::size_t at) { return (hexDigit(hex[at]) * 16 + hexDigit(hex[at + 1])) / 255.0; };
  return {channel(0), channel(2), channel(4)};
}

}  // namespace skorvel
