/*
 * Lays out three columns split by hairline dividers: a trace list 260 wide, the agent trace in the
 * remaining width, and a span panel 280 wide. The selection lives in AppState: picking a trace
 * calls selectTrace, picking a span calls selectSpan, and body reads both back when it builds the
 * views. The panel helpers are handed what to show as arguments and do not read the selection
 * themselves.
 */
#include "Skorvel/AgentTrace/AgentTraceSurfaceStandIn.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AgentTrace/AgentTraceNodeRow.h"
#include "Skorvel/AgentTrace/AgentTraceView.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::View;

namespace {

// Copies the traces into a shared immutable list, because the row closures can run after this
// function has returned and its reference parameters are gone. The app pointer is kept raw, so the
// state has to outlive the rows and their buttons.
View tracesPanel(AppState* app, const std::vector<zolva::tracekit::Trace>& traces, const std::string& selectedID) {
  auto list = std::make_shared<const std::vector<zolva::tracekit::Trace>>(traces);
  // Rows are keyed by a hash of the trace id rather than by index, so a key stays with its trace
  // when the list changes order. The 44 matches the minHeight each row sets for itself.
  View rows = ui::LazyVStack(
      ui::HAlign::leading, 0, 44, list->size(), [list](std::size_t i) { return std::hash<std::string>()((*list)[i].id()); },
      [list, app, selectedID](std::size_t i) -> View {
        const auto& t = (*list)[i];
        const bool selected = t.id() == selectedID;
        // The action captures t by value: t refers into the list, and the copy gives the button
        // its own trace to select.
        return ui::Button(ui::VStack(ui::HAlign::leading, 2,
                                     {ui::Text(t.displayName()).font(LinearType::metaEm).foreground(LinearPalette::text).lineLimit(1),
                                      ui::Text(std::to_string(t.spanCount()) + " spans \u00B7 " +
                                               AgentTraceNodeRow::formatDuration(t.duration()))
                                          .font(LinearType::monoMicro)
                                          .foreground(LinearPalette::textFaint)
                                          .lineLimit(1)})
                              .padding(12, 6)
                              .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 44, .alignment = ui::Alignment::leading()})
                              .background(selected ? LinearPalette::canvasLift : ui::Color::clear())
                              .contentShape(ui::Rectangle()),
                          [app, t] { app->selectTrace(t); })
            .buttonStyle(ui::PlainButtonStyle{});
      });
  return ui::VStack(ui::HAlign::leading, 0,
                    {View(LinearEyebrow{"Traces", LinearPalette::textFaint}).padding(12, 10),
                     View(LinearDivider{ui::Axis::horizontal, LinearPalette::hairline}), ui::ScrollView(rows)})
      .frame(260, std::nullopt)
      .frame(ui::FrameBounds{.maxHeight = ui::infinity, .alignment = ui::Alignment::top()});
}

// Without a span only the eyebrow and a prompt are shown. The duration goes through the same
// formatter as the trace list, so both read alike.
View detailPanel(const std::optional<zolva::tracekit::TelemetrySpan>& span) {
  ui::Views lines{View(LinearEyebrow{"Span", LinearPalette::textFaint})};
  if (!span) {
    lines.push_back(ui::Text("Select a step to inspect its span.").font(LinearType::meta).foreground(LinearPalette::textFaint));
  } else {
    lines.push_back(ui::Text(span->name).font(LinearType::title).foreground(LinearPalette::text).lineLimit(2));
    lines.push_back(ui::Text(span->spanId.text()).font(LinearType::monoSm).foreground(LinearPalette::textMuted));
    lines.push_back(ui::Text(AgentTraceNodeRow::formatDuration(span->endTime - span->startTime) + " \u00B7 " +
                             std::to_string(span->attributes.size()) + " attributes \u00B7 " +
                             std::to_string(span->events.size()) + " events")
                        .font(LinearType::meta)
                        .foreground(LinearPalette::textFaint));
  }
  return ui::VStack(ui::HAlign::leading, 8, std::move(lines))
      .padding(16)
      .frame(280, std::nullopt)
      .frame(ui::FrameBounds{.maxHeight = ui::infinity, .alignment = ui::Alignment::top()});
}

}  // namespace

View AgentTraceSurfaceStandIn::body(ui::Context& ctx) const {
  AppState& app = ctx.environment<AppState>();
  const auto& traces = app.traces();
  std::optional<zolva::tracekit::Trace> shown = app.selectedTrace();
  // The fallback to the first trace is for display only; nothing is written back to the app state.
  // With no traces at all, shown stays empty and the centre gets the empty-state view.
  if (!shown && !traces.empty()) shown = traces.front();
  View center = shown ? View(AgentTraceView{.trace = *shown,
                                            .onSelectSpan = [a = &app](const zolva::tracekit::TelemetrySpan& s) { a->selectSpan(s); },
                                            .performanceMode = AgentTracePerformanceMode::full})
                      : View(LinearRouteEmptyState{"point.3.connected.trianglepath.dotted", "Agent trace", "Select a trace",
                                                   "Choose a trace from the workspace list to inspect its agent execution graph.",
                                                   std::nullopt, {}});
  // The list is given the id of the trace on display rather than the app's selection, so the
  // fallback trace is highlighted too.
  return ui::HStack(ui::VAlign::top, 0,
                    {tracesPanel(&app, traces, shown ? shown->id() : std::string()),
                     View(LinearDivider{ui::Axis::vertical, LinearPalette::hairline}),
                     center.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}).layoutPriority(1),
                     View(LinearDivider{ui::Axis::vertical, LinearPalette::hairline}), detailPanel(app.selectedSpan())})
      .background(LinearPalette::canvas);
}

}  // namespace skorvel
