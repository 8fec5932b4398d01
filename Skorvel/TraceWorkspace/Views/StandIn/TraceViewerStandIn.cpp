/*
 * Keeps the viewer's selection and draws its three columns: traces, spans and the detail of one
 * span. A state from makeLive points at the AppState and passes selections on to it; one from
 * makeSample has no AppState and lists no traces. Clicks go through selectTrace and selectSpan,
 * which write the tracked ids. The columns then take their trace from liveSpanTreeSnapshot, so
 * they agree on which one is shown.
 */
#include "Skorvel/TraceWorkspace/Views/StandIn/TraceViewerStandIn.h"

#include <algorithm>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel::workspace_standin {

namespace ui = platform::ui;
using zolva::tracekit::Trace;
namespace C = TraceViewerTokens::Color;
namespace F = TraceViewerTokens::Font;

// The state keeps the address of app without owning it, so app must outlive the state and the
// views that share it.
std::shared_ptr<TraceViewerPlaygroundState> TraceViewerPlaygroundState::makeLive(AppState& app) {
  auto s = std::make_shared<TraceViewerPlaygroundState>();
  s->backing_.live = &app;
  return s;
}

std::shared_ptr<TraceViewerPlaygroundState> TraceViewerPlaygroundState::makeSample() {
  return std::make_shared<TraceViewerPlaygroundState>();
}

// This list follows the app's filter, while selectTrace and the snapshot look ids up in traces(),
// so a chosen trace can stay shown after the filter drops it from the rows.
std::vector<Trace> TraceViewerPlaygroundState::traceItems() const {
  if (!backing_.live) return {};
  return backing_.live->filteredTraces();
}

// The id is recorded before the lookup, so an unknown one is kept as well; the snapshot then falls
// back to the first filtered trace.
void TraceViewerPlaygroundState::selectTrace(const std::string& id) {
  selectedTraceId_.set(id);
  if (!backing_.live) return;
  for (const auto& t : backing_.live->traces())
    if (t.id() == id) {
      const auto& cur = backing_.live->selectedTrace();
      // The app hears only of a real change; choosing the trace it already has selected does
      // nothing there.
      if (!cur || cur->id() != id) backing_.live->selectTrace(t);
      return;
    }
}

void TraceViewerPlaygroundState::selectSpan(const std::string& hex) {
  // Has to come before the id is set: after that the two texts would be equal and the tab would
  // not go back to input. Clicking the same span again keeps the tab.
  if (hex != selectedSpanId_.peek()) selectedTab.set(DetailTab::input);
  selectedSpanId_.set(hex);
  AppState* app = backing_.live;
  if (!app) return;
  auto find = [&](const Trace& t) { return TraceViewerSpanAdapter::findSpan(t, hex); };
  const auto& selected = app->selectedTrace();
  // The app's selected trace is searched first, so a span id that occurs in several traces doesn't
  // make the selection jump to another one.
  if (selected && find(*selected)) {
    app->selectSpan(*find(*selected));
    return;
  }
  // In another trace, the trace is selected before its span. Without a match only this state's own
  // span id and tab have changed.
  for (const auto& t : app->traces())
    if (const auto* span = find(t)) {
      selectedTraceId_.set(t.id());
      app->selectTrace(t);
      app->selectSpan(*span);
      return;
    }
}

TraceViewerLiveSpanTreeSnapshot TraceViewerPlaygroundState::liveSpanTreeSnapshot(AppState& app) const {
  TraceViewerLiveSpanTreeSnapshot snap;
  const std::string& id = selectedTraceId_.get();
  for (const auto& t : app.traces())
    if (t.id() == id) snap.trace = t;
  // With no trace for the id, the first filtered one is taken, so something shows before a choice
  // is made. If the filter leaves none, trace stays empty and the title says so.
  if (!snap.trace) {
    auto items = app.filteredTraces();
    if (!items.empty()) snap.trace = items.front();
  }
  snap.agentTitle = snap.trace ? snap.trace->displayName() : "No trace selected";
  snap.agentStatus = snap.trace && snap.trace->hasError() ? TraceViewerSample::SpanStatus::error : TraceViewerSample::SpanStatus::ok;
  return snap;
}

// The result points into the given trace, so it is valid only while that trace lives and its spans
// stay put.
const zolva::tracekit::TelemetrySpan* TraceViewerSpanAdapter::findSpan(const Trace& trace, const std::string& hex) {
  auto id = zolva::tracekit::TelemetrySpanId::fromText(hex);
  // The id must be spelled exactly as text() writes it; another spelling that parses to the same
  // id finds nothing.
  if (!id || id->text() != hex) return nullptr;
  for (const auto& s : trace.spanVector())
    if (s.spanId == *id) return &s;
  return nullptr;
}

std::string TraceViewerSpanAdapter::totalTokens(const Trace& trace) {
  static const TraceTelemetryAttributes::KeyList totals{"gen_ai.usage.total_tokens", "llm.usage.total_tokens",
                                                        "llm.tokens.total", "tokens.total", "ai.tokens"};
  static const TraceTelemetryAttributes::KeyList input{"gen_ai.usage.input_tokens"};
  static const TraceTelemetryAttributes::KeyList output{"gen_ai.usage.output_tokens"};
  std::int64_t sum = 0;
  for (const auto& s : trace.spanVector()) {
    // A stated total wins over the parts, so a span that carries both isn't counted twice: total
    // 100 with input 70 and output 30 adds 100.
    if (auto v = TraceTelemetryAttributes::intValue(s.attributes, totals)) {
      sum += *v;
      continue;
    }
    // A missing part counts as 0, and a sum below zero adds nothing.
    sum += std::max<std::int64_t>(0, TraceTelemetryAttributes::intValue(s.attributes, input).value_or(0) +
                                         TraceTelemetryAttributes::intValue(s.attributes, output).value_or(0));
  }
  std::string digits = std::to_string(sum);
  std::string out;
  // A comma goes in where the number of digits still to come is a multiple of three: in "1234567"
  // six are left at i = 1 and three at i = 4, which gives "1,234,567".
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

ui::View TraceViewerVDivider() { return ui::Rectangle().fill(C::divider).frame(1, std::nullopt); }
ui::View TraceViewerHDivider() { return ui::Rectangle().fill(C::divider).frame(std::nullopt, 1); }

namespace {

ui::View panelTitle(const std::string& title, const std::string& detail) {
  return ui::HStack(ui::VAlign::center, 8,
                    {ui::Text(title).font(ui::Font::system(13, ui::FontWeight::semibold)).foreground(C::textPrimary), ui::Spacer(),
                     ui::Text(detail).font(F::monoSmall).foreground(C::textTertiary)})
      .padding(14, 12);
}

ui::View traceRow(const Trace& t, bool selected, std::shared_ptr<TraceViewerPlaygroundState> state) {
  const ui::Color dot = t.hasError() ? C::danger : C::success;
  ui::View label =
      ui::HStack(ui::VAlign::center, 10,
                 {ui::Circle().fill(dot).frame(7, 7),
                  ui::VStack(ui::HAlign::leading, 3,
                             {ui::Text(t.displayName()).font(ui::Font::system(12.5, ui::FontWeight::medium))
                                  .foreground(selected ? C::textPrimary : C::textSecondary).lineLimit(1),
                              ui::Text(TraceFormatter::duration(t.duration()) + " \u00B7 " + std::to_string(t.spanCount()) + " spans")
                                  .font(F::monoSmall).foreground(C::textTertiary).lineLimit(1)}),
                  ui::Spacer(0)})
          .padding(14, 8)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
          .background(selected ? C::surfaceSelected : ui::Color::clear());
  // The action captures the id by value, because t is only a reference and may be gone by the time
  // of the click.
  return ui::Button(label, [state, id = t.id()] { state->selectTrace(id); }).buttonStyle(ui::PlainButtonStyle{});
}

}  // namespace

ui::View TraceViewerTracesPanel::body(ui::Context& ctx) const {
  auto items = std::make_shared<std::vector<Trace>>(state->traceItems());
  std::string active;
  if (AppState* app = state->backing().live) {
    // The highlighted row comes from the snapshot and not from selectedTraceId(), so the first
    // trace is marked while none has been chosen.
    auto snap = state->liveSpanTreeSnapshot(*app);
    if (snap.trace) active = snap.trace->id();
  }
  (void)ctx;
  ui::Views rows;
  // Rows are known by the hash of the trace id and not by position, so a row keeps its identity
  // when the filter moves it.
  rows.push_back(ui::ForEach(
      items->size(), [items](std::size_t i) { return std::hash<std::string>()((*items)[i].id()); },
      [items, active, st = state](std::size_t i) { return traceRow((*items)[i], (*items)[i].id() == active, st); }));
  return ui::VStack(0, {panelTitle("Traces", std::to_string(items->size())), TraceViewerHDivider(),
                        ui::ScrollView(ui::LazyVStack(ui::HAlign::leading, 0, std::move(rows)))})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
      .background(C::windowBackground);
}

ui::View TraceViewerDetailPanel::body(ui::Context&) const {
  const zolva::tracekit::TelemetrySpan* span = nullptr;
  // Declared outside the if so that the copy lives to the end of body: span points into it and is
  // read until the last view is built.
  std::optional<Trace> trace;
  if (AppState* app = state->backing().live) {
    trace = state->liveSpanTreeSnapshot(*app).trace;
    if (trace) span = TraceViewerSpanAdapter::findSpan(*trace, state->selectedSpanId());
  }
  const char* tabs[] = {"Input", "Output", "Metadata", "Events", "Raw JSON"};
  ui::View tabLine = ui::Text(std::string("Tab: ") + tabs[int(state->selectedTab.get())]).font(F::caption).foreground(C::textTertiary);
  if (!span)
    return ui::VStack(0, {panelTitle("Span detail", ""), TraceViewerHDivider(),
                          ui::Text("Select a span").font(F::caption).foreground(C::textTertiary).padding(14), tabLine.padding(14, 0),
                          ui::Spacer()})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
        .background(C::windowBackground);
  ui::Views lines;
  std::size_t shown = 0;
  // At most 24 attributes become rows; reaching the 25th ends the loop.
  for (const auto& [k, v] : span->attributes) {
    if (++shown > 24) break;
    lines.push_back(ui::HStack(ui::VAlign::firstTextBaseline, 8,
                               {ui::Text(k).font(F::monoSmall).foreground(C::textTertiary).lineLimit(1).frame(160, std::nullopt, ui::Alignment::leading()),
                                ui::Text(TraceTelemetryAttributes::textForm(v)).font(F::monoSmall).foreground(C::textSecondary).lineLimit(2)}));
  }
  return ui::VStack(0, {panelTitle("Span detail", span->spanId.text()), TraceViewerHDivider(),
                        ui::VStack(ui::HAlign::leading, 8,
                                   {ui::Text(span->name).font(ui::Font::system(15, ui::FontWeight::semibold)).foreground(C::textPrimary).lineLimit(2),
                                    ui::Text(TraceFormatter::duration(span->endTime - span->startTime) + " \u00B7 " +
                                             std::to_string(span->events.size()) + " events")
                                        .font(F::monoSmall).foreground(C::textTertiary),
                                    tabLine, ui::VStack(ui::HAlign::leading, 4, std::move(lines))})
                            .padding(14),
                        ui::Spacer()})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .background(C::windowBackground);
}

ui::View TraceViewerView::body(ui::Context&) const {
  ui::View middle = ui::Text("Span tree").font(F::caption).foreground(C::textTertiary);
  if (AppState* app = traceViewerState->backing().live) {
    if (auto trace = traceViewerState->liveSpanTreeSnapshot(*app).trace) {
      // The row builder and its closures share this one copy, so they don't depend on the
      // snapshot, which ends with the if.
      auto spans = std::make_shared<Trace>(*trace);
      auto st = traceViewerState;
      const std::string selected = st->selectedSpanId();
      middle = ui::ScrollView(ui::LazyVStack(
          ui::HAlign::leading, 0,
          {ui::ForEach(spans->orderedSpans().size(), [spans, st, selected](std::size_t i) {
            const auto& s = spans->orderedSpans()[i];
            // Depth 3 indents by 42; from depth 12 on the indent stays at 168.
            const double indent = double(std::min<std::size_t>(spans->depth(s), 12)) * 14;
            const bool on = s.spanId.text() == selected;
            return ui::Button(ui::HStack(ui::VAlign::center, 8,
                                         {ui::Text(s.name).font(F::mono).foreground(on ? C::textPrimary : C::textSecondary).lineLimit(1),
                                          ui::Spacer(),
                                          ui::Text(TraceFormatter::duration(s.endTime - s.startTime)).font(F::monoSmall).foreground(C::textTertiary)})
                                  .padding(ui::EdgeInsets{6, 16 + indent, 6, 16})
                                  .background(on ? C::surfaceSelected : ui::Color::clear()),
                              [st, hex = s.spanId.text()] { st->selectSpan(hex); })
                .buttonStyle(ui::PlainButtonStyle{});
          })}));
    }
  }
  return ui::HStack(0, {ui::View(TraceViewerTracesPanel{traceViewerState}).frame(290, std::nullopt), TraceViewerVDivider(),
                        middle.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}), TraceViewerVDivider(),
                        ui::View(TraceViewerDetailPanel{traceViewerState}).frame(440, std::nullopt)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(C::windowBackground);
}

}  // namespace skorvel::workspace_standin
