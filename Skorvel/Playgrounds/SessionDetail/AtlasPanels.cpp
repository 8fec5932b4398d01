// The atlas's panels row: the legend, the selected span and the trace's numbers.
#include <string>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Playgrounds/SessionDetail/AtlasParts.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"

namespace skorvel::atlas {

namespace T = SessionDetailFleetTokens;
namespace tk = zolva::tracekit;
using View_ = AtlasSessionDetailView;

namespace {

// Builds three columns from one frame, without state or callbacks of their own. The middle column
// looks up the selected id among the frame's nodes, so it follows taps on the canvas; the right
// one counts over the trace itself. Texts and severities come from the static functions of
// AtlasSessionDetailView, which keeps the figures here in step with the tooltip and the scale
// axis. The small helpers at the top hold the shared fonts and spacing.
ui::View heading(const char* text) { return ui::Text(text).font(T::labelFont()).tracking(1.4).foreground(T::textMuted); }
ui::View micro(std::string text, ui::Color color) {
  return ui::Text(std::move(text)).font(T::microFont()).tracking(1.2).foreground(color);
}

ui::View legendDot(ui::Color color, const char* label) {
  return ui::HStack(ui::VAlign::center, 6, {ui::Circle().fill(color).frame(10, 10), micro(label, T::textMuted)});
}

// The colours must match those nodeView gives its circles: cyan for a span without an error,
// critical for a failed one.
ui::View legendPanel() {
  return ui::VStack(ui::HAlign::leading, 8, {
      heading("LEGEND"),
      legendDot(T::cyan, "OK"),
      legendDot(T::critical, "ERROR"),
      ui::HStack(ui::VAlign::center, 6, {ui::Circle().strokeBorder(T::cyan, 1).frame(10, 10), micro("SELECTED", T::textMuted)}),
  });
}

ui::View kindPill(tk::TelemetrySpanKind kind) {
  return micro(designchrome::spanKindWord(kind), T::textPrimary).padding(6, 2).overlay(ui::RoundedRectangle(3).strokeBorder(T::rule, 1));
}

// Falls back to a hint both when nothing is selected and when the selected id belongs to no node
// of this trace.
ui::View selectedPanel(const Frame& f) {
  const auto node = View_::selectedNode(f.nodes, f.s.selectedSpanID);
  if (!node)
    return ui::VStack(ui::HAlign::leading, 6, {heading("SELECTED"), ui::Text("select a node").font(T::bodyFont()).foreground(T::textFaint)});
  const bool failed = node->span.status.isError();
  const double seconds = node->durationSeconds;
  // The numeric text is used only if the milliseconds fit a whole number; otherwise durationText
  // supplies a dash as plain text. The formatter receives milliseconds and divides by 1000 because
  // durationText expects seconds, so 0.013 s goes in as 13 and reads "13 ms".
  ui::View value = SessionDetailFormat::wholeNumber(seconds * 1000)
                       ? ui::NumericText(seconds * 1000, [](double ms) { return View_::durationText(ms / 1000); })
                       : ui::Text(View_::durationText(seconds));
  value = value.font(T::valueFont()).foreground(T::text);
  // Tied to the node's id, so it is a change of selection that sets the animation off. Under
  // reduced motion the new value simply replaces the old.
  if (!f.reduceMotion) value = value.animation(ui::Animation::easeOut(0.2), node->id());
  return ui::VStack(ui::HAlign::leading, 6, {
      heading("SELECTED"),
      ui::Text(node->span.name).font(T::mono(13, ui::FontWeight::semibold)).foreground(T::text).lineLimit(2),
      value,
      ui::HStack(ui::VAlign::center, 8, {kindPill(node->span.kind), micro(failed ? "ERROR" : "OK", failed ? T::critical : T::good)}),
  });
}

// The fixed label width of 60 lines up the values of all rows.
ui::View statRow(const std::string& label, const std::string& value, bool emphasised) {
  return ui::HStack(ui::VAlign::center, 8, {
      micro(label, T::textMuted).frame(60, std::nullopt, ui::Alignment::leading()),
      ui::Text(value).font(T::bodyFont()).foreground(emphasised ? T::critical : T::text),
  });
}

// The span count and the error count both come from orderedSpans(), so errors can't exceed spans.
ui::View statsPanel(const Frame& f) {
  const auto& trace = f.view.session.trace;
  const std::int64_t errors = View_::errorCount(trace);
  // Uses the length with the lower bound, the same one the scale axis prints at its right end.
  auto total = ui::Text(SessionDetailFormat::duration(View_::shownLength(trace))).font(T::bodyFont()).foreground(T::text);
  // The total can't go through statRow, which takes its value as a string, because the glow wraps
  // a view. Its row therefore repeats the spacing of 8 and the label width of 60; change them
  // together.
  return ui::VStack(ui::HAlign::leading, 6, {
      heading("TRACE"),
      statRow("SPANS", std::to_string(trace.orderedSpans().size()), false),
      statRow("ROOTS", std::to_string(trace.rootSpans().size()), false),
      statRow("ERRORS", std::to_string(errors), errors > 0),
      ui::HStack(ui::VAlign::center, 8, {
          micro("TOTAL", T::textMuted).frame(60, std::nullopt, ui::Alignment::leading()),
          observatoryThresholdGlow(total, View_::totalSeverity(trace), 16, f.reduceMotion),
      }),
  });
}

// Lets each column grow with the width on offer while its content stays at the top left.
ui::View column(ui::View content) {
  return content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()});
}

ui::View divider() { return ui::Fill(T::ruleFaint).frame(1, 96); }

}  // namespace

// The outer columns are padded only on the side facing a divider and the middle one on both, so
// each divider has 18 pt of space to its left and right.
ui::View panelsRow(const Frame& f) {
  return ui::HStack(ui::VAlign::top, 0, {
      column(legendPanel().padding(ui::Edge::trailing, 18)),
      divider(),
      column(selectedPanel(f).padding(ui::Edges::horizontal(), 18)),
      divider(),
      column(statsPanel(f).padding(ui::Edge::leading, 18)),
  });
}

}  // namespace skorvel::atlas
