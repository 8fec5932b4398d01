// The detail trio: the session's agent trace (the span picked there is the screen's span in
// focus), the context column and the hardware column.
#include <algorithm>

#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceView.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"

namespace skorvel::sessiondetail {

namespace {

ui::View selectionChip(const std::string& id) {
  return ui::HStack(ui::VAlign::center, 8,
                    {ui::Circle().fill(tok::cyan).frame(5, 5), ui::Text("SELECTED").font(tok::labelFont()).tracking(1.2).foreground(tok::textMuted),
                     ui::Text(id).font(tok::microFont()).foreground(tok::textPrimary).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose()})
      .fixedSize(true, false)
      .padding(ui::EdgeInsets{7, 12, 7, 12})
      .background(tok::surface.opacity(0.92), ui::RoundedRectangle(4))
      .overlay(ui::RoundedRectangle(4).strokeBorder(tok::ruleStrong, 1))
      .allowsHitTesting(false);
}

ui::View spansColumn(const Frame& f) {
  if (!f.view.embedsAgentTrace) return ui::Rectangle().fill(ui::Color::clear());
  auto jump = f.jumpToSpan;
  AgentTraceView trace{.trace = f.view.session.trace,
                       .onSelectSpan = [jump](const zolva::tracekit::TelemetrySpan& span) { jump(span.spanId.text()); },
                       .onCreateEvalSet = f.view.onCreateEvalSet,
                       .onOpenTree = f.view.onOpenTraceInTraces,
                       .allowsDisplayModeToggle = true,
                       .performanceMode = AgentTracePerformanceMode::embeddedSession};
  ui::Views rows{ui::View(std::move(trace))
                     .accessibilityLabel("Session Agent Trace")
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                     .clipped()};
  // The chip keeps a footer of its own below the trace, so it never covers the trace's last rows.
  if (f.s.selectedSpanID)
    rows.push_back(selectionChip(*f.s.selectedSpanID)
                       .padding(ui::EdgeInsets{8, 18, 12, 0})
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
  return ui::VStack(ui::HAlign::leading, 0, std::move(rows));
}

ui::View rule() { return ui::Rectangle().fill(tok::rule).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity}); }

}  // namespace

TrioWidths trioWidths(double width) {
  const double full = TrioWidths::context + TrioWidths::hardware;
  const double room = width - 2 - TrioWidths::spansRoom;  // what the spans column leaves them
  if (room >= full) return {TrioWidths::context, TrioWidths::hardware};
  const double giveWay = full - TrioWidths::contextMinimum - TrioWidths::hardwareMinimum;
  const double t = std::clamp((full - room) / giveWay, 0.0, 1.0);
  return {TrioWidths::context - t * (TrioWidths::context - TrioWidths::contextMinimum),
          TrioWidths::hardware - t * (TrioWidths::hardware - TrioWidths::hardwareMinimum)};
}

ui::View detailTrio(const Frame& f) {
  // Built here, arranged once the width is known (the frame's references do not outlive the body).
  ui::View spans = spansColumn(f), context = contextColumn(f), hardware = hardwareColumn(f);
  return ui::GeometryReader([spans, context, hardware](ui::Size size) {
    const TrioWidths w = trioWidths(size.width);
    return ui::HStack(ui::VAlign::center, 0,
                      {spans.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}), rule(),
                       context.frame(ui::FrameBounds{.minWidth = w.contextWidth, .maxWidth = w.contextWidth, .maxHeight = ui::infinity}), rule(),
                       hardware.frame(ui::FrameBounds{.minWidth = w.hardwareWidth, .maxWidth = w.hardwareWidth, .maxHeight = ui::infinity})})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  });
}

}  // namespace skorvel::sessiondetail
