#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceTimelineSurface.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Models/TraceWorkspace/TimelineLayout.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerRunning.h"
#include "Skorvel/Pages/TraceWorkspace/TimelineRulerView.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceSurfaceTitle.h"
#include "Skorvel/Pages/TraceWorkspace/TraceTimelineCanvasView.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
namespace F = TraceViewerTokens::Font;
using ui::VAlign;
using zolva::tracekit::Trace;

namespace {

// The lane labels lie this far in from the canvas's top-leading corner, each this wide.
constexpr double laneLabelsInset = 16, laneLabelWidth = 120;
// Below this height the runway scrolls, its framed canvas box keeping the second height.
constexpr double minimumRunwayHeight = 440, minimumBoxHeight = 300;

enum class MetricTone { neutral, critical };

ui::View tileFrame(const std::string& title, ui::View figure) {
  return ui::VStack(ui::HAlign::leading, 4, {ui::Text(title).font(F::caption).foreground(C::textTertiary), std::move(figure)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(12, 10)
      .background(ui::RoundedRectangle(8).fill(C::surfaceRaised))
      .overlay(ui::RoundedRectangle(8).strokeBorder(C::border, 1));
}

ui::View metricTile(const std::string& title, const std::string& value, MetricTone tone) {
  // The whole figure, or its compact form where the digits do not fit.
  return tileFrame(title, ui::ViewThatFits({ui::Text(value), ui::Text(compactTileFigure(value))}, ui::ScrollAxes::horizontal)
                              .font(F::mono)
                              .lineLimit(1)
                              .foreground(tone == MetricTone::critical ? C::danger : C::textPrimary)
                              .help(value));
}

// A running trace's time so far; silent, "No end recorded" where it fits (the title's pill says so).
ui::View runningTile(const std::string& title, const SpanRun& run) {
  return tileFrame(title, runningDuration(run, F::mono, C::textPrimary, NoEndForm::wordsWhereTheyFit));
}

ui::View statusBadge(bool hasError, const std::optional<SpanRun>& run) {
  if (run && !hasError) return runningStatusPill(*run);
  const ui::Color color = hasError ? C::danger : C::success;
  return ui::Text(hasError ? "Error" : "OK")
      .font(F::micro)
      .foreground(color)
      .padding(8, 4)
      .background(ui::RoundedRectangle(6).fill(hasError ? C::dangerSoft : C::successSoft));
}

ui::View timelineIconButton(const std::string& symbol, const std::string& label, std::function<void()> action) {
  return ui::Button(ui::Image(symbol)
                        .font(ui::Font::system(13, ui::FontWeight::semibold))
                        .foreground(C::textSecondary)
                        .frame(36, 32)
                        .background(ui::RoundedRectangle(8).fill(C::surfaceRaised))
                        .overlay(ui::RoundedRectangle(8).strokeBorder(C::border, 1)),
                    std::move(action))
      .buttonStyle(ui::PlainButtonStyle{})
      .help(label)
      .accessibilityLabel(label);
}

ui::View legendDot(const std::string& label, ui::Color color) {
  // The legend keeps its words whole; the info line beside it gives way first.
  return ui::HStack(VAlign::center, 6,
                    {ui::Circle().fill(color).frame(6, 6), ui::Text(label).font(F::caption).foreground(C::textSecondary).lineLimit(1)})
      .fixedSize();
}

}  // namespace

ui::View TraceWorkspaceTimelineSurface::body(ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  ui::Binding<double> zoom{[app] { return app->timelineZoomScale(); }, [app](double z) { app->setTimelineZoomScale(z); }};
  return traceSurfaceRow(traceViewerState.get(), ui::View(TraceWorkspaceTimelineRunway{traceViewerState, app->timelineMaxEventMarkers(), zoom}))
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(C::windowBackground);
}

ui::View TraceWorkspaceTimelineRunway::body(State& s, ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  std::optional<Trace> trace;
  if (traceViewerState->backing().isLive()) trace = traceViewerState->activeLiveTrace();
  auto column = [](ui::View v) {
    return v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
        .background(C::windowBackground);
  };
  if (!trace)
    return column(ui::View(LinearRouteEmptyState{"clock.arrow.2.circlepath", "Timeline", "Select a trace",
                                                 "Choose a trace from the workspace list to review span duration lanes and telemetry markers.",
                                                 std::nullopt, {}}));

  // A new trace id or a reload rebuilds the lanes, so no bar of an old trace stays on screen.
  const std::uint64_t generation = app->tracesGeneration();
  if (!s.viewModel || s.traceId != trace->id() || s.generation != generation) {
    s.traceId = trace->id();
    s.generation = generation;
    s.viewModel = std::make_shared<const TimelineViewModel>(*trace);
    s.summaryLimit = -1;
  }
  if (s.summaryLimit != markerLimit) {
    s.summary = TraceWorkspaceTimelineSummary::make(s.viewModel->trace(), markerLimit, TraceViewerSpanAdapter::totalTokens(s.viewModel->trace()));
    s.summaryLimit = markerLimit;
  }
  const Trace& shown = s.viewModel->trace();
  const TraceWorkspaceTimelineSummary& summary = s.summary;
  const double zoom = zoomScale();

  // What the canvas outlines: the workspace's span when it is in this trace, else the first span.
  std::optional<zolva::tracekit::TelemetrySpanId> selectedSpan;
  const std::string& selectedHex = traceViewerState->selectedSpanId.get();
  if (!selectedHex.empty()) {
    if (const auto* found = TraceViewerSpanAdapter::findSpan(shown, selectedHex)) selectedSpan = found->spanId;
  } else if (!shown.orderedSpans().empty()) {
    selectedSpan = shown.orderedSpans().front().spanId;
  }

  auto binding = zoomScale;
  // The zoom keys are the buttons' shortcuts, so they work wherever focus is in the window (the
  // canvas takes them too once it has focus). Ctrl with "+" arrives with Shift on most layouts.
  const auto command = ui::EventModifiers::command;
  const auto commandShift = ui::EventModifiers::command | ui::EventModifiers::shift;
  ui::View zoomControls = ui::HStack(
      VAlign::center, 6,
      {timelineIconButton("minus.magnifyingglass", "Zoom out", [binding] { binding.set(timelineZoomOut(binding())); })
           .keyboardShortcut(ui::KeyEquivalent('-'), command),
       timelineIconButton("1.magnifyingglass", "Reset zoom", [binding] { binding.set(1.0); }).keyboardShortcut(ui::KeyEquivalent('0'), command),
       timelineIconButton("plus.magnifyingglass", "Zoom in", [binding] { binding.set(timelineZoomIn(binding())); })
           .keyboardShortcut(ui::KeyEquivalent('='), command)
           .keyboardShortcut(ui::KeyEquivalent('+'), command)
           .keyboardShortcut(ui::KeyEquivalent('+'), commandShift)});
  ui::View titleBlock = ui::VStack(ui::HAlign::leading, 4,
                                   {ui::HStack(VAlign::center, 8, {traceWorkspaceSurfaceTitle(shown.displayName()), statusBadge(summary.errorCount > 0, summary.run)}),
                                    ui::Text("Execution runway").font(F::caption).foreground(C::textTertiary).textCase(ui::TextCase::uppercase).tracking(1.2).lineLimit(1)});
  // A narrow runway puts the zoom buttons under the title rather than cutting the caption.
  ui::View titleRow = ui::ViewThatFits({ui::HStack(VAlign::center, 14, {titleBlock, ui::Spacer(16), zoomControls}),
                                        ui::VStack(ui::HAlign::leading, 10, {titleBlock, zoomControls})},
                                       ui::ScrollAxes::horizontal);
  auto tile = [&summary](std::size_t i) {
    switch (i) {
      case 0: return summary.run ? runningTile("Duration", *summary.run) : metricTile("Duration", summary.duration, MetricTone::neutral);
      case 1: return metricTile("Spans", std::to_string(summary.spanCount), MetricTone::neutral);
      case 2: return metricTile("Tokens", summary.tokens, MetricTone::neutral);
      case 3: return metricTile("Errors", std::to_string(summary.errorCount), summary.errorCount > 0 ? MetricTone::critical : MetricTone::neutral);
      default: return metricTile("Markers", std::to_string(summary.markerCount), MetricTone::neutral);
    }
  };
  auto tileRow = [&tile](std::size_t first, std::size_t end) {
    ui::Views row;
    for (std::size_t i = first; i < end; ++i) row.push_back(tile(i));
    return ui::HStack(VAlign::center, 8, std::move(row));
  };
  // A narrow runway (the detail beside it) puts the tiles on two rows rather than cutting their
  // words; narrower still they keep one row that scrolls sideways, leaving the canvas its height.
  ui::View tiles = ui::ViewThatFits({tileRow(0, 5), ui::VStack(ui::HAlign::leading, 8, {tileRow(0, 3), tileRow(3, 5)}),
                                     ui::ScrollView(tileRow(0, 5).fixedSize(true, false), ui::ScrollAxes::horizontal, false).fixedSize(false, true)},
                                    ui::ScrollAxes::horizontal);
  ui::View header = ui::VStack(ui::HAlign::leading, 14, {titleRow, tiles})
                        .padding(ui::EdgeInsets{18, 18, 14, 18})
                        .background(C::windowBackground);

  // The legend's words and its count line stay whole: a narrow runway moves the count line, and
  // then the last two words, onto lines of their own.
  auto dots = [](std::initializer_list<std::pair<const char*, ui::Color>> entries) {
    ui::Views out;
    for (const auto& [label, color] : entries) out.push_back(legendDot(label, color));
    return ui::HStack(VAlign::center, 12, std::move(out));
  };
  const std::initializer_list<std::pair<const char*, ui::Color>> first = {{"Prompt", C::accent}, {"Decode", C::success}, {"Hardware", C::textSecondary}};
  const std::initializer_list<std::pair<const char*, ui::Color>> rest = {{"Anomaly", C::warning}, {"Error", C::danger}};
  const std::initializer_list<std::pair<const char*, ui::Color>> all = {{"Prompt", C::accent}, {"Decode", C::success}, {"Hardware", C::textSecondary},
                                                                       {"Anomaly", C::warning}, {"Error", C::danger}};
  auto info = [&] {
    return ui::Text(timelineInfoLine(summary.markerCount, s.viewModel->lanes().size(), zoom))
        .font(F::monoSmall)
        .foreground(C::textTertiary)
        .lineLimit(1)
        .fixedSize();
  };
  ui::View legend = ui::ViewThatFits({ui::HStack(VAlign::center, 12, {dots(all), ui::Spacer(), info()}),
                                      ui::VStack(ui::HAlign::leading, 8, {dots(all), info()}),
                                      ui::VStack(ui::HAlign::leading, 8, {dots(first), dots(rest), info()})},
                                     ui::ScrollAxes::horizontal)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                        .padding(18, 10)
                        .background(C::surfaceRaised);

  // One label per lane, made only for the lanes on show; the canvas moves them with its rows. A
  // label over its lane's first bar takes the bar's room.
  auto viewModel = s.viewModel;
  auto labelColumn = [viewModel](TraceTimelineCanvasView::LaneLabelEnds ends) {
    return ui::LazyVStack(ui::HAlign::leading, 6, 26, viewModel->lanes().size(), nullptr,
                          [viewModel, ends](std::size_t i) {
                            const double width = std::max(laneLabelWidth, (i < ends->size() ? (*ends)[i] : 0) - laneLabelsInset);
                            // A backdrop keeps the label readable where it lies over the lane's first bar.
                            return ui::Text(timelineTrackLabel(viewModel->lanes()[i], i))
                                .font(F::monoSmall)
                                .foreground(C::textTertiary)
                                .lineLimit(1)
                                .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()  // a span name's model or tool is at its end
                                .padding(5, 2)
                                .background(ui::RoundedRectangle(4).fill(C::windowBackground.opacity(0.86)))
                                .frame(ui::FrameBounds{.maxWidth = width, .alignment = ui::Alignment::leading()})
                                .frame(width, 26, ui::Alignment::leading());
                          })
        .padding(ui::EdgeInsets{laneLabelsInset, laneLabelsInset, 0, 0})
        .laysOverOnPurpose();  // the labels lie on the canvas, over their lanes' first bars
  };

  auto state = traceViewerState;
  ui::View canvas(TraceTimelineCanvasView{s.viewModel, selectedSpan,
                                          [state](const zolva::tracekit::TelemetrySpan& span) { state->openSpan(span.spanId.text()); },
                                          summary.markerLimit, zoomScale, TimelineCanvasMetrics{}, nullptr, std::move(labelColumn),
                                          s.canvasScroll, laneLabelsInset + laneLabelWidth});
  ui::View canvasArea = canvas.background(C::windowBackground)
                            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
                            .clipped();
  ui::View box = ui::VStack(0, {legend, ui::View(TimelineRulerView{.trace = shown, .zoomScale = zoom, .followedScroll = s.canvasScroll}).background(C::windowBackground), canvasArea})
                     .clipShape(ui::RoundedRectangle(8))
                     .overlay(ui::RoundedRectangle(8).strokeBorder(C::border, 1))
                     .padding(14);
  // In a short window the runway scrolls rather than squeezing the canvas under its header.
  return column(ui::GeometryReader([header, box](ui::Size size) -> ui::View {
    ui::View divider(LinearDivider{ui::Axis::horizontal, C::divider});
    if (size.height >= minimumRunwayHeight) return ui::VStack(0, {header, divider, box});
    return ui::ScrollView(ui::VStack(0, {header, divider, box.frame(std::nullopt, minimumBoxHeight)}).frame(size.width, std::nullopt), ui::ScrollAxes::vertical, true);
  }));
}

}  // namespace skorvel
