/*
 * Declares the tracked selection, the views that show it and the colours and fonts they draw with.
 * The views are plain structs that share one TraceViewerPlaygroundState by shared_ptr, and
 * TraceViewerView hands the same pointer to both side panels. A selection goes in through
 * selectTrace and selectSpan and comes out through the getters and liveSpanTreeSnapshot, so the
 * views keep no copies of their own.
 */
#pragma once
// Stand-in for the trace viewer's shared state, side panels, span helpers and style tokens, with
// the names and meanings the workspace relies on, until the trace viewer module provides them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel::workspace_standin {

namespace TraceViewerTokens {
namespace Color {
using C = platform::ui::Color;
// The names from here to divider are references bound to the theme's colours, not copies, so a
// change in the theme reaches them without an edit here.
inline constexpr const C& windowBackground = Zolva::Linear::Color::canvas;
inline constexpr const C& panelBackground = Zolva::Linear::Color::canvas;
inline constexpr const C& surfaceRaised = Zolva::Linear::Color::control;
inline constexpr const C& surfaceSelected = Zolva::Linear::Color::controlActive;
inline constexpr const C& codeBackground = Zolva::Linear::Color::panel;
inline constexpr const C& border = Zolva::Linear::Color::hairline;
inline constexpr const C& borderStrong = Zolva::Linear::Color::hairlineStrong;
inline constexpr const C& divider = Zolva::Linear::Color::hairlineFaint;
inline constexpr C textPrimary = C::rgb(0.918, 0.929, 0.949);
inline constexpr C textSecondary = C::rgb(0.62, 0.643, 0.682);
inline constexpr C textTertiary = C::rgb(0.42, 0.439, 0.478);
inline constexpr C textMuted = C::rgb(0.31, 0.325, 0.357);
inline constexpr C accent = C::rgb(0.255, 0.835, 0.89);
// Derived from accent, so a new accent carries over; successSoft and dangerSoft follow their base
// colours in the same way.
inline constexpr C accentSoft = accent.opacity(0.16);
inline constexpr C accentBar = C::rgb(0.165, 0.769, 0.835);
inline constexpr C success = C::rgb(0.302, 0.831, 0.541);
inline constexpr C successSoft = success.opacity(0.16);
inline constexpr C warning = C::rgb(0.965, 0.733, 0.314);
inline constexpr C danger = C::rgb(0.957, 0.353, 0.353);
inline constexpr C dangerSoft = danger.opacity(0.18);
}  // namespace Color
namespace Font {
using F = platform::ui::Font;
using W = platform::ui::FontWeight;
using D = platform::ui::FontDesign;
inline constexpr F titleLarge{20, W::semibold};
inline constexpr F caption{11, W::medium};
inline constexpr F micro{10.5, W::semibold};
inline constexpr F mono{12, W::regular, D::monospaced};
inline constexpr F monoSmall{11, W::regular, D::monospaced};
}  // namespace Font
}  // namespace TraceViewerTokens

struct TraceViewerSample {
  enum class SpanStatus { ok, warn, error };
};

// Title and status are filled in even when there is nothing to show, so test trace before reading
// spans from it.
struct TraceViewerLiveSpanTreeSnapshot {
  std::optional<zolva::tracekit::Trace> trace;
  std::string agentTitle;
  TraceViewerSample::SpanStatus agentStatus = TraceViewerSample::SpanStatus::ok;
};

// Handed about as a shared_ptr, because click actions hold on to it after the body call that made
// them has returned.
class TraceViewerPlaygroundState final : public platform::ui::Observable {
 public:
  // The detail panel uses these values as positions in its array of tab titles, so a change of
  // order or a new tab must be made there too.
  enum class DetailTab { input, output, metadata, events, rawJSON };
  struct Backing {
    AppState* live = nullptr;  // null: the built-in sample
    bool isLive() const { return live != nullptr; }
  };

  static std::shared_ptr<TraceViewerPlaygroundState> makeLive(AppState& app);
  static std::shared_ptr<TraceViewerPlaygroundState> makeSample();

  const Backing& backing() const { return backing_; }
  // The rows of the traces panel.
  std::vector<zolva::tracekit::Trace> traceItems() const;
  const std::string& selectedTraceId() const { return selectedTraceId_.get(); }
  const std::string& selectedSpanId() const { return selectedSpanId_.get(); }
  void selectTrace(const std::string& id);
  void selectSpan(const std::string& hex);
  // Takes the app by reference, so callers test backing().live first; a sample state has none to
  // pass.
  TraceViewerLiveSpanTreeSnapshot liveSpanTreeSnapshot(AppState& app) const;

  platform::ui::Tracked<std::string> sampleTraceSearchText{std::string()};
  // Views may set it directly; selectSpan puts it back to input when another span is chosen.
  platform::ui::Tracked<DetailTab> selectedTab{DetailTab::input};

 private:
  Backing backing_;
  // This id and the span id below are written only by selectTrace and selectSpan, which also pass
  // the choice on to the app.
  platform::ui::Tracked<std::string> selectedTraceId_{std::string()};
  platform::ui::Tracked<std::string> selectedSpanId_{std::string()};
};

struct TraceViewerSpanAdapter {
  // Null when hex is not a well-formed id or the trace has no such span.
  static const zolva::tracekit::TelemetrySpan* findSpan(const zolva::tracekit::Trace& trace, const std::string& hex);
  // The sum over the trace's spans with commas between thousands; "0" when no span has a count.
  static std::string totalTokens(const zolva::tracekit::Trace& trace);
};

struct TraceViewerTracesPanel {
  std::shared_ptr<TraceViewerPlaygroundState> state;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceViewerDetailPanel {
  std::shared_ptr<TraceViewerPlaygroundState> state;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceViewerView {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

platform::ui::View TraceViewerVDivider();
platform::ui::View TraceViewerHDivider();

}  // namespace skorvel::workspace_standin

// The workspace's own files name these through `workspace_standin`; the trace viewer module's
// types of the same names live in `skorvel` itself.
