#pragma once
// The regions of the session detail screen, built by its body on every rendering from one Frame:
// the inputs, the view state, the current render model and the values derived from them. Tokens
// shared by every region live here.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/Font.h"
#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/VitalsSessionDetailView.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::sessiondetail {

namespace ui = platform::ui;

namespace tok {
namespace LC = Zolva::Linear::Color;
inline constexpr ui::Color canvas = LC::canvas;
inline constexpr ui::Color surface = LC::control;
inline constexpr ui::Color surfaceLow = LC::panel;
inline constexpr ui::Color rule = LC::hairline;
inline constexpr ui::Color ruleStrong = LC::hairlineStrong;
inline constexpr ui::Color ruleFaint = LC::hairlineFaint;
inline constexpr ui::Color cyan = colorFromHex(0x22D3EEu);
inline constexpr ui::Color critical = colorFromHex(0xFF4747u);
inline constexpr ui::Color amber = colorFromHex(0xF5A524u);
inline constexpr ui::Color good = colorFromHex(0x4ADE80u);
inline constexpr ui::Color text = LC::text;
inline constexpr ui::Color textPrimary = LC::textSecondary;
inline constexpr ui::Color textMuted = LC::textMuted;
inline constexpr ui::Color textFaint = LC::textFaint;
inline constexpr ui::Color textGhost = LC::textGhost;

inline ui::Font mono(double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Font::system(size, weight, ui::FontDesign::monospaced);
}
inline ui::Font labelFont() { return mono(9, ui::FontWeight::semibold); }
inline ui::Font microFont() { return mono(9, ui::FontWeight::medium); }
inline ui::Font bodyFont() { return mono(11); }
inline ui::Font valueFont() { return mono(24, ui::FontWeight::semibold); }
inline ui::Font heroFont() { return mono(64, ui::FontWeight::semibold); }

inline ui::Color tint(const SessionDetailTint& t) { return colorFromHex(t.hex).opacity(t.opacity); }
ui::Color severityColor(ObservatoryThresholdSeverity severity);
}  // namespace tok

using State = VitalsSessionDetailView::State;

struct Frame {
  const VitalsSessionDetailView& view;
  const State& s;
  ui::StateHandle<State> st;
  const SessionDetailRenderModel& model;
  // The same model, for drawings cached per model.
  VitalsSessionDetailView::RenderModelPtr modelPtr;
  bool reduceMotion = false;
  SessionFollowUpStore* followUp = nullptr;
  bool marked = false;
  Date now = 0;
  const zolva::tracekit::TelemetrySpan* attributesSpan = nullptr;
  std::vector<SessionAttributeRow> attributesList;
  VitalsSessionDetailView::ContextTexts texts;
  ObservatoryThresholdSeverity severity = ObservatoryThresholdSeverity::nominal;
  // Puts the value on the clipboard and shows the confirmation for its label.
  std::function<void(const std::string& value, const std::string& label)> copy;
  // Selects a span by its hex id (nothing when it is already selected).
  std::function<void(const std::string& id)> jumpToSpan;
};

// Title strip with its chips and actions; the help card.
ui::View titleStrip(const Frame& f);
ui::View helpOverlay(const Frame& f);
// Hero band: TTFT and E2E tiles, errors hero, context rail.
ui::View heroBand(const Frame& f);
ui::View incidentPill(const Incident& incident);
// Lifeline: phases, activity wave, milestones, axis, stats.
ui::View spanTimelineBand(const Frame& f);
// Spans column, context column and hardware column.
ui::View detailTrio(const Frame& f);

// The widths of the trio's fixed columns in a trio `width` wide: 420 and 320 while the spans
// column keeps `spansRoom` for its toolbar and rows; narrower, both give way in proportion down to
// their minimums before the spans column does.
struct TrioWidths {
  static constexpr double context = 420, hardware = 320, contextMinimum = 270, hardwareMinimum = 210, spansRoom = 440;
  double contextWidth = context;
  double hardwareWidth = hardware;
};
TrioWidths trioWidths(double width);
ui::View contextColumn(const Frame& f);
ui::View hardwareColumn(const Frame& f);
ui::View columnHeader(const std::string& label, const std::string& subtitle);
ui::View peerRow(const std::string& label, const std::string& value, const std::string& own);
ui::View closeIcon(double side, double glyph, double radius);
// Footer strip: trace label, span count, device and runtime, start time.
ui::View footerStrip(const Frame& f);

// The glowing figures and bars, each a component of its own: a rendering with equal inputs keeps
// its element and with it the blurred glow, instead of blurring the glow again on every frame.
// A large figure: whole numbers counting up to `value` ("—" when absent), 56-point bold.
struct GlowingFigure {
  std::optional<double> value;
  ui::Color tint;
  ObservatoryThresholdSeverity severity = ObservatoryThresholdSeverity::nominal;
  bool scalesDown = false;  // shrinks to half its size before it truncates
  bool reduceMotion = false;
  ui::View body(ui::Context& ctx) const;
  bool operator==(const GlowingFigure&) const = default;
};
// A full-width bar of `height` points, critical and glowing when lit, transparent when not.
struct GlowingBar {
  double height = 0;
  bool lit = false;
  bool reduceMotion = false;
  ui::View body(ui::Context& ctx) const;
  bool operator==(const GlowingBar&) const = default;
};

// Fades a band in from 8 points below, 0.09 s later per stage; at once with reduced motion.
ui::View entranceFade(ui::View content, int stage, bool hasAppeared, bool reduceMotion);

// Shared texts.
std::string deviceClassLabel(DeviceClass deviceClass);
std::string startedAbsolute(Date date);
std::string countText(std::size_t n, const char* unit);  // "1 span", "0 spans"

}  // namespace skorvel::sessiondetail

namespace skorvel {
// The session-detail palette and type scale under the name the other session-detail designs use.
namespace SessionDetailFleetTokens = sessiondetail::tok;
}  // namespace skorvel
