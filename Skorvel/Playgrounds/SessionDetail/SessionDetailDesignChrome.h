#pragma once
// The chrome the compare and inspector designs open with (and other session-detail designs may
// reuse): a fixed palette and three monospaced fonts, the session's health accent, the title strip
// (scope mark, design word over the trace name, trace id, runtime, status, close) and the KPI
// marquee (TTFT, E2E, spans, errors, duration, device).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/Font.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"
#include "Skorvel/Theme/ZolvaHexColor.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel::designchrome {

namespace ui = platform::ui;

inline constexpr ui::Color cyan = colorFromHex(0x22D3EEu);
inline constexpr ui::Color critical = colorFromHex(0xFF4747u);
inline constexpr ui::Color amber = colorFromHex(0xF5A524u);
inline constexpr ui::Color good = colorFromHex(0x4ADE80u);
inline constexpr ui::Color text = ui::Color::rgb(1, 1, 1, 0.95);
inline constexpr ui::Color textPrimary = ui::Color::rgb(1, 1, 1, 0.72);
inline constexpr ui::Color textMuted = ui::Color::rgb(1, 1, 1, 0.46);
inline constexpr ui::Color textFaint = ui::Color::rgb(1, 1, 1, 0.26);
inline constexpr ui::Color textGhost = ui::Color::rgb(1, 1, 1, 0.14);
inline constexpr ui::Color surface = ui::Color::rgb(1, 1, 1, 0.025);
inline constexpr ui::Color surfaceLow = ui::Color::rgb(1, 1, 1, 0.012);  // the inspector's side panes
inline constexpr ui::Color rule = ui::Color::rgb(1, 1, 1, 0.08);
inline constexpr ui::Color ruleStrong = ui::Color::rgb(1, 1, 1, 0.14);
inline constexpr ui::Color ruleFaint = ui::Color::rgb(1, 1, 1, 0.04);

inline ui::Font mono(double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Font::system(size, weight, ui::FontDesign::monospaced);
}
inline ui::Font labelFont() { return mono(9, ui::FontWeight::semibold); }
inline ui::Font microFont() { return mono(9, ui::FontWeight::medium); }
inline ui::Font bodyFont() { return mono(11); }

// A 1 × 16 pt rule, the bands' vertical separator.
ui::View divider1pt();
// A full-width 1 pt rule between bands.
ui::View band();

// Latency grades in milliseconds of seconds (unrounded); an absent value is nominal.
ObservatoryThresholdSeverity ttftSeverity(std::optional<double> seconds);
ObservatoryThresholdSeverity e2eSeverity(std::optional<double> seconds);
// 0 nominal, 1–2 warning, 3 or more critical.
ObservatoryThresholdSeverity errorSeverity(std::int64_t errors);
ui::Color severityColor(ObservatoryThresholdSeverity severity);  // critical, amber, text

// Errors: critical; a TTFT from 200 ms or an E2E from 600 ms: amber; else cyan.
ui::Color sessionAccent(const SessionSummary& session);
// The trace id without "-", its first 8 characters.
std::string shortTraceID(const std::string& id);
// How every design names the session's trace, as the production detail does: the first 8 hex
// digits of its trace id (a trace file's name is not one).
std::string shortTraceID(const SessionSummary& session);
ui::Color runtimeAccent(TraceRuntimeFilter runtime);
// The span kind in capitals: "INTERNAL", "SERVER", "CLIENT", "PRODUCER", "CONSUMER".
const char* spanKindWord(zolva::tracekit::TelemetrySpanKind kind);
// ASCII letters in capitals, every other byte as it is.
std::string upper(std::string_view text);

struct StatusLook {
  std::string word;  // "1 ERROR", "4 ERRORS", "DEGRADED", "HEALTHY"
  ui::Color color;
};
StatusLook statusLook(const SessionSummary& session);

// The title strip and the KPI marquee of one design.
struct SessionDetailDesignChrome {
  SessionSummary session;
  std::string designWord;                // "Compare"
  std::optional<std::int64_t> peerCount;  // "· n=3" after the runtime title when present
  std::function<void()> onClose;
  std::optional<ui::View> beforeDivider;  // a slot after the status chip

  ui::View titleStrip() const;
  ui::View kpiMarquee(bool reduceMotion) const;
  static ui::View kpi(const std::string& label, const std::string& value, std::optional<double> numeric,
                      const std::optional<std::string>& unit, ObservatoryThresholdSeverity severity, bool reduceMotion);
};

// A numeric value that counts with the numeric transition, or a plain text where no number is.
ui::View countingText(std::optional<double> value, std::function<std::string(double)> format, const std::string& fallback);

}  // namespace skorvel::designchrome
