/*
 * Draws a trace as a header line over a scrolling list of span buttons. body copies the trace into
 * shared storage, and the row builder reads spans and depths from that copy when it is asked for a
 * row. A click hands the row's own copy of the span to onSelectSpan; nothing is kept here about
 * what is selected.
 */
#include "Skorvel/TraceWorkspace/Views/StandIn/AgentTraceStandIn.h"

#include <algorithm>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/TraceWorkspace/Views/StandIn/TraceViewerStandIn.h"

namespace skorvel::workspace_standin {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
namespace F = TraceViewerTokens::Font;

ui::View AgentTraceView::body(ui::Context&) const {
  // The row builder can run after body has returned, so it holds the trace through a shared
  // pointer instead of reaching back into this view.
  auto t = std::make_shared<zolva::tracekit::Trace>(trace);
  auto onSelect = onSelectSpan;
  // Both arguments of ui::If are built whatever the condition, so the button needs a callable
  // action even when onCreateEvalSet is empty; hence the lambda that does nothing.
  ui::View head = ui::HStack(ui::VAlign::center, 10,
                             {ui::Text(trace.displayName()).font(F::titleLarge).foreground(C::textPrimary).lineLimit(1),
                              ui::Text(std::to_string(trace.spanCount()) + " spans").font(F::monoSmall).foreground(C::textTertiary),
                              ui::Spacer(),
                              ui::If(bool(onCreateEvalSet),
                                     ui::Button(ui::Text("Create Eval Set").font(F::caption).foreground(C::accent)
                                                    .padding(10, 6).background(ui::RoundedRectangle(6).fill(C::accentSoft)),
                                                onCreateEvalSet ? onCreateEvalSet : [] {})
                                         .buttonStyle(ui::PlainButtonStyle{}),
                                     ui::EmptyView())})
                      .padding(18, 14);
  const std::size_t n = t->orderedSpans().size();
  ui::View nodes = ui::ScrollView(ui::LazyVStack(
      ui::HAlign::leading, 0, 34, n, [](std::size_t i) { return uint64_t(i); },
      [t, onSelect](std::size_t i) -> ui::View {
        const auto& s = t->orderedSpans()[i];
        // The indent stops growing at ten levels, which leaves room for the name: depth 3 gives
        // 54, depth 10 and deeper give 180.
        const double indent = double(std::min<std::size_t>(t->depth(s), 10)) * 18;
        return ui::Button(ui::HStack(ui::VAlign::center, 8,
                                     {ui::Circle().fill(s.status.isError() ? C::danger : C::accent).frame(8, 8),
                                      ui::Text(s.name).font(F::mono).foreground(C::textSecondary).lineLimit(1), ui::Spacer(),
                                      ui::Text(TraceFormatter::duration(s.endTime - s.startTime)).font(F::monoSmall).foreground(C::textTertiary)})
                              .padding(ui::EdgeInsets{0, 18 + indent, 0, 18})
                              .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                          [onSelect, span = s] { if (onSelect) onSelect(span); })
            .buttonStyle(ui::PlainButtonStyle{});
      }));
  return ui::VStack(0, {head, TraceViewerHDivider(), nodes})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()});
}

}  // namespace skorvel::workspace_standin
