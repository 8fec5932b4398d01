#include "Skorvel/Pages/AgentTrace/AgentTraceNodeRow.h"

#include <cstdio>

#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/SpanRunClockView.h"
#include "Skorvel/Models/AgentTrace/AgentTraceFormat.h"
#include "Skorvel/Theme/LinearStyle.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::View;

std::string AgentTraceNodeRow::formatDuration(double seconds) { return AgentTraceFormat::duration(seconds); }

ui::Color AgentTraceNodeRow::backgroundColor(FlowNodeKind::Case kind) {
  switch (kind) {
    case FlowNodeKind::Case::agent: return LinearPalette::accent;
    case FlowNodeKind::Case::inference: return LinearPalette::info;
    case FlowNodeKind::Case::tool: return LinearPalette::warning;
    case FlowNodeKind::Case::embedding:
    case FlowNodeKind::Case::safetyCheck: return LinearPalette::success;
    case FlowNodeKind::Case::stage:
    case FlowNodeKind::Case::generic: return LinearPalette::textMuted;
  }
  return LinearPalette::textMuted;
}

std::string AgentTraceNodeRow::symbolName(FlowNodeKind::Case kind) {
  switch (kind) {
    case FlowNodeKind::Case::agent: return "link";
    case FlowNodeKind::Case::inference: return "brain";
    case FlowNodeKind::Case::tool: return "wrench.and.screwdriver";
    case FlowNodeKind::Case::stage: return "gearshape";
    case FlowNodeKind::Case::embedding: return "cube";
    case FlowNodeKind::Case::safetyCheck: return "shield.checkerboard";
    case FlowNodeKind::Case::generic: return "circle";
  }
  return "circle";
}

std::string AgentTraceNodeRow::title(const FlowGraphNode& node, const zolva::tracekit::TelemetrySpan* span) {
  const FlowNodeKind& k = node.kind;
  if (auto* a = k.as<FlowNodeKind::Agent>()) return a->name;
  if (auto* i = k.as<FlowNodeKind::Inference>()) return i->model;
  if (auto* t = k.as<FlowNodeKind::Tool>()) return t->name;
  if (auto* s = k.as<FlowNodeKind::Stage>()) return s->name;
  if (auto* e = k.as<FlowNodeKind::Embedding>()) return e->model;
  if (auto* c = k.as<FlowNodeKind::SafetyCheck>()) return c->name;
  if (!node.spanName.empty()) return node.spanName;
  if (span && !span->name.empty()) return span->name;
  return "span";
}

const char* AgentTraceNodeRow::statusWord(FlowNodeStatus status) {
  switch (status) {
    case FlowNodeStatus::pending: return "pending";
    case FlowNodeStatus::running: return "running";
    case FlowNodeStatus::completed: return "completed";
    case FlowNodeStatus::error: return "error";
  }
  return "pending";
}

namespace {

ui::Color durationColor(double d) {
  if (d < 0.1) return LinearPalette::success;
  if (d < 1) return LinearPalette::warning;
  return LinearPalette::danger;
}

// The duration pill's look, for an ended step's length or a running one's time so far.
View durationPill(const std::string& text, ui::Color c) {
  return ui::Text(text)
      .font(LinearType::monoSm)
      .foreground(c)
      .padding(6, 2)
      .background(ui::keptPicture(ui::Capsule().fill(c.opacity(0.1))))
      // A long name gives way, never the figure.
      .fixedSize();
}

View statusIndicator(FlowNodeStatus status) {
  auto dot = [](ui::Color c) { return ui::Circle().fill(c).frame(8, 8); };
  switch (status) {
    case FlowNodeStatus::pending: return dot(LinearPalette::warning);
    case FlowNodeStatus::running: return View(PulsingDot{LinearPalette::accent});
    case FlowNodeStatus::completed: return dot(LinearPalette::success);
    case FlowNodeStatus::error: return dot(LinearPalette::danger);
  }
  return dot(LinearPalette::warning);
}

}  // namespace

View AgentTraceNodeRow::body(State& s, ui::Context& ctx) const {
  const FlowGraphNode& n = *node;
  const bool reduceMotion = ctx.env().reduceMotion;
  const ui::Color kindColor = backgroundColor(n.kind);
  const FlowNodeStatus status = n.status.get();
  const std::string name = title(n, span);
  auto st = ctx.state(s);

  View chevron = hasChildren
                     ? ui::Button(ui::Image("chevron.right")
                                      .font(LinearType::metaEm)
                                      .foreground(LinearPalette::textFaint)
                                      .rotationEffect(isExpanded ? 90 : 0)
                                      .animation(reduceMotion ? std::nullopt : std::optional(Zolva::Motion::standard()),
                                                 ui::AnyValue(isExpanded))
                                      .frame(14, 14),
                                  [select = onSelect, toggle = onToggle] {
                                    if (select) select();
                                    if (toggle) toggle();
                                  })
                           .buttonStyle(ui::PlainButtonStyle{})
                           .accessibilityLabel(isExpanded ? "Collapse" : "Expand")
                     : ui::Color_(ui::Color::clear()).frame(14, 14);

  ui::Views items{
      chevron,
      ui::Image(symbolName(n.kind)).font(isRoot ? LinearType::bodyEm : LinearType::metaEm).foreground(kindColor).frame(20, 20),
      // In a narrow graph the name gives way first: the duration pill and the status dot stay whole.
      ui::Text(name).font(isRoot ? LinearType::title : LinearType::bodyEm).foreground(LinearPalette::text).lineLimit(1).layoutPriority(1).cutsOnPurpose(),
      ui::Spacer(4),
  };
  const bool counts = status == FlowNodeStatus::running && run;
  if (counts) {
    items.push_back(readingRun(*run, [run = *run](platform::foundation::Date now) {
      return durationPill(runDurationText(run, now), hasNoEndRecorded(run, now) ? LinearPalette::textMuted : LinearPalette::accent);
    }));
  } else if (n.duration > 0) {
    items.push_back(durationPill(formatDuration(n.duration), durationColor(n.duration)));
  }
  std::int64_t tokens = 0;
  if (isRoot && !__builtin_add_overflow(n.inputTokens, n.outputTokens, &tokens) && tokens >= 1) {
    items.push_back(ui::Text(std::to_string(tokens) + " tok")
                        .font(LinearType::monoSm)
                        .foreground(LinearPalette::textMuted)
                        .padding(7, 3)
                        .background(LinearPalette::canvasLift, ui::Capsule())
                        .fixedSize());
  }
  // The live counter shows once a streaming update has counted output or measured a rate: before
  // that (and on every step the render model made, which nothing updates) its "0..." would claim
  // a count no span reported. The running dot says the step runs.
  const std::int64_t liveTokens = n.liveOutputTokens.get();
  const std::optional<double> liveTPS = n.liveTPS.get();
  if (status == FlowNodeStatus::running && n.kind.kindCase() == FlowNodeKind::Case::inference && (liveTokens >= 1 || liveTPS)) {
    ui::Views live{ui::Image("waveform").font(LinearType::monoMicro),
                   ui::Text(std::to_string(liveTokens) + "...").font(LinearType::monoSm)};
    if (liveTPS)
      live.push_back(
          ui::Text(AgentTraceFormat::tokensPerSecond(*liveTPS)).font(LinearType::monoMicro).foreground(LinearPalette::textFaint));
    items.push_back(ui::HStack(ui::VAlign::center, 3, std::move(live))
                        .foreground(LinearPalette::textMuted)
                        .padding(6, 2)
                        .background(LinearPalette::accent.opacity(0.12), ui::Capsule())
                        // Like the duration pill: the name gives way, never the figures.
                        .fixedSize());
  }
  items.push_back(statusIndicator(status));

  // The row's shape is its background's: what it holds keeps inside its padding, so nothing is
  // clipped, and a pulsing dot or a dash marching under the row paints again without a rounded clip.
  // Fill and outline stand still while a dash marches under the row or its dot pulses: kept as
  // pictures, they are copied where those paint again rather than filled round their corners.
  auto fill = [](ui::Color c) { return ui::RoundedRectangle(6).fill(c); };
  View background = ui::keptPicture(isSelected ? ui::ZStack({fill(LinearPalette::canvasLift.opacity(0.95)), fill(kindColor.opacity(0.12))})
                                    : s.isHovered ? fill(LinearPalette::canvasLift.opacity(0.82))
                                                  : fill(LinearPalette::canvasLift.opacity(0.56)));
  View border = isSelected ? ui::keptPicture(ui::RoundedRectangle(6).strokeBorder(kindColor.opacity(0.75), 1.5)) : ui::EmptyView();

  return ui::HStack(ui::VAlign::center, 8, std::move(items))
      .padding(12, 8)
      .background(background)
      .overlay(border)
      .contentShape(ui::Rectangle())
      // A double click opens or closes the step's card, whether or not it has children.
      .onTapGesture([select = onSelect] { if (select) select(); },
                    [select = onSelect, toggle = onToggle] {
                      if (select) select();
                      if (toggle) toggle();
                    })
      .onHover([st](bool inside) { st.update([inside](State& x) { x.isHovered = inside; }); })
      .accessibilityCombine()
      .accessibilityAddTraits("button")
      // A step still running has no length yet: its row reads that it runs, not "0ms" (its time so
      // far would be stale by the next second: the row is not built again as the clock goes on).
      .accessibilityLabel(status == FlowNodeStatus::running ? name + ", running"
                                                            : name + ", " + formatDuration(n.duration) + ", " + statusWord(status));
}

View PulsingDot::body(State& s, ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  auto st = ctx.state(s);
  const bool pulsing = s.isPulsing || reduceMotion;
  return ui::ZStack({ui::Circle().fill(color).frame(8, 8),
                     ui::Circle()
                         .stroke(color.opacity(0.3), ui::StrokeStyle{2})
                         .frame(12, 12)
                         .scaleEffect(pulsing ? 1.6 : 1.0)
                         .opacity(pulsing ? 0 : 0.8)
                         .animation(reduceMotion ? std::nullopt : std::optional(Zolva::Motion::pulse()), ui::AnyValue(s.isPulsing))})
      .frame(12, 12)
      .onAppear([st] { st.update([](State& x) { x.isPulsing = true; }); });
}

}  // namespace skorvel
