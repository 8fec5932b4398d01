#include "Skorvel/Pages/AgentTrace/AgentTraceGraphCanvas.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "Platform/UI/Animation.h"
#include "Platform/UI/CachedCanvas.h"
#include "Platform/UI/InkParts.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/LayerEffect.h"
#include "Platform/UI/PositionedLayer.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/TimelineView.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceNodeDetail.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceNodeRow.h"
#include "Skorvel/Theme/LinearStyle.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::View;

namespace {

constexpr double kLineWidth = 1.5;

// A running connector's dashes travel 20 points a second, one point a step: a step each 1/20 s,
// on the clock the pulsing dots beside them use, so the two share their frames (and no sooner
// than 1/30 s, as the connectors are drawn at most that often).
constexpr double kDashSpeed = 20;
constexpr double kDashStep = ui::kEndlessAnimationFrameInterval;
static_assert(kDashStep * kDashSpeed == 1 && kDashStep >= 1.0 / 30);

// A connector runs from its parent's icon to its child's, 20 into their rows.
QPointF iconCentre(const AgentTraceRenderModel& model, std::size_t position) {
  const ui::Rect f = model.frame(position);
  return QPointF(f.x + 20, f.y + 20);
}

// The radius of the bend into a child right of its parent's run (none for one below it).
double bendRadius(QPointF p, QPointF c) {
  return p.x() < c.x() ? std::min({std::abs(c.y() - p.y()) / 2, std::abs(c.x() - p.x()) / 2, 6.0}) : 0;
}

bool meets(const AgentTraceRenderModel& model, const AgentTraceLine& line, double top, double bottom) {
  const double from = model.frame(line.fromPosition).y + 20;
  const double to = model.frame(line.toPosition).y + 20;
  return to + 2 >= top && from - 2 <= bottom;
}

bool drawn(const AgentTraceLine& line, LineDrawMode mode) {
  switch (mode) {
    case LineDrawMode::base: return true;
    case LineDrawMode::active: return line.isRunning || line.isError;
    case LineDrawMode::failedStill: return line.isError && !line.isRunning;
    case LineDrawMode::failedRunning: return line.isRunning && line.isError;
    case LineDrawMode::plainRunning: return line.isRunning && !line.isError;
  }
  return false;
}

// One connector stroke over a band: the line, where it runs from the parent's icon (p) to the
// child's (c), its bend, how much of it is drawn, and whether only the parent's run shows.
struct Stroke {
  const AgentTraceLine& line;
  QPointF p, c;
  bool bends = false;
  double radius = 0;  // of the bend
  double runEnd = 0;  // where the vertical run ends: the start of the bend, or the child
  double fraction = 1;
  bool runOnly = false;
};

}  // namespace

std::vector<std::uint32_t> connectorLinesNear(const AgentTraceRenderModel& model, double top, double bottom) {
  std::vector<std::uint32_t> out;
  const std::size_t n = model.visibleCount();
  // A line meets the band when its child's icon is no higher than 2 above the top and its
  // parent's icon no lower than 2 below the bottom (icons are 20 into their rows).
  const std::size_t first = model.firstPositionReaching(top, 22);
  const std::size_t pastParents = model.firstPositionReaching(bottom, 18, true);
  if (first >= n || pastParents == 0) return out;
  // Children whose icons lie this far below the bottom are past the band whatever their bend.
  const std::size_t past = model.firstPositionReaching(bottom + kLineWidth, 20 - 6, true);
  auto toAt = [&](std::uint32_t i) { return model.lines[i].toPosition; };
  auto visitParent = [&](std::size_t parent, std::size_t fromChild) {
    auto [b, e] = model.linesByPosition[parent];
    auto byChild = [&](std::uint32_t lo, std::size_t position) {
      std::uint32_t hi = e;
      while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (toAt(mid) >= position) hi = mid;
        else lo = mid + 1;
      }
      return lo;
    };
    const std::uint32_t start = byChild(b, fromChild), split = byChild(start, past);
    for (std::uint32_t i = start; i < split; ++i) out.push_back(i);
    if (split == e) return;
    // Past the band: the first solid, finished line stands for its siblings' shared run; the
    // running and failed ones are stroked on their own.
    const auto& active = model.activeLines;
    auto a = std::lower_bound(active.begin(), active.end(), split);
    std::uint32_t plain = split;
    for (auto k = a; plain < e && k != active.end() && *k == plain; ++k) ++plain;
    for (; a != active.end() && *a < e; ++a) {
      if (plain < *a && plain < e) out.push_back(plain), plain = e;
      out.push_back(*a);
    }
    if (plain < e) out.push_back(plain);
  };
  // Parents above the band reach into it only as ancestors of its first row.
  std::vector<std::size_t> ancestors;
  for (auto p = model.parentPosition(first); p; p = model.parentPosition(*p)) ancestors.push_back(*p);
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) visitParent(*it, first);
  for (std::size_t p = first; p < pastParents; ++p) visitParent(p, 0);
  return out;
}

namespace {

// Calls visit(stroke) for each connector stroke drawn over the band [top, bottom]. Siblings whose
// runs reach past the band all show the same stretch of their parent's run there: a solid one is
// stroked once per parent and colour, as that stretch alone (runOnly). A parent with thousands of
// children then costs one stroke, not thousands, and once drawn in only the lines near the band
// are looked at; during the draw-in, whose fractions differ by line, every line is.
template <class Visit>
void forEachStroke(const AgentTraceRenderModel& model, double top, double bottom, LineDrawMode mode,
                   const EdgeProgressFn& progress, Visit&& visit, bool everyLine = false) {
  std::uint32_t sharedParent = UINT32_MAX;
  bool sharedDrawn[2] = {false, false};  // plain, error
  std::vector<std::uint32_t> near;
  const bool walksAll = everyLine || progress;
  if (!walksAll) near = connectorLinesNear(model, top, bottom);
  const std::size_t count = walksAll ? model.lines.size() : near.size();
  for (std::size_t k = 0; k < count; ++k) {
    const auto& line = model.lines[walksAll ? k : near[k]];
    if (!drawn(line, mode) || !meets(model, line, top, bottom)) continue;
    const double fraction = progress ? progress(line) : 1.0;
    if (fraction <= 0) continue;
    Stroke stroke{.line = line, .p = iconCentre(model, line.fromPosition), .c = iconCentre(model, line.toPosition),
                  .fraction = fraction};
    const QPointF &p = stroke.p, &c = stroke.c;
    stroke.bends = p.x() < c.x();
    stroke.radius = bendRadius(p, c);
    stroke.runEnd = stroke.bends ? c.y() - stroke.radius : c.y();
    if (!line.isRunning && fraction >= 1 && stroke.runEnd > bottom + kLineWidth) {
      if (sharedParent != line.fromPosition) {
        sharedParent = line.fromPosition;
        sharedDrawn[0] = sharedDrawn[1] = false;
      }
      bool& done = sharedDrawn[line.isError ? 1 : 0];
      if (done) continue;
      done = true;
      stroke.runOnly = true;
    }
    visit(stroke);
  }
}

}  // namespace

std::size_t connectorsMeeting(const AgentTraceRenderModel& model, double top, double bottom, LineDrawMode mode) {
  std::size_t n = 0;
  forEachStroke(model, top, bottom, mode, {}, [&](const Stroke&) { ++n; });
  return n;
}

std::vector<ConnectorStroke> connectorStrokes(const AgentTraceRenderModel& model, double top, double bottom,
                                              LineDrawMode mode, bool everyLine) {
  std::vector<ConnectorStroke> out;
  forEachStroke(
      model, top, bottom, mode, {},
      [&](const Stroke& s) { out.push_back({static_cast<std::uint32_t>(&s.line - model.lines.data()), s.runOnly}); },
      everyLine);
  return out;
}

namespace {

// How far a stroke draws past its path: half its width, its round cap, an antialiased pixel.
constexpr double kInk = 2;

}  // namespace

std::vector<ui::Rect> connectorInkParts(const AgentTraceRenderModel& model, LineDrawMode mode) {
  std::vector<ui::Rect> out;
  // The active lines come by parent; a parent's run is one part, down to its lowest child.
  std::optional<std::uint32_t> parent;
  std::size_t run = 0;
  for (const std::uint32_t i : model.activeLines) {
    const AgentTraceLine& line = model.lines[i];
    if (!drawn(line, mode)) continue;
    const QPointF p = iconCentre(model, line.fromPosition), c = iconCentre(model, line.toPosition);
    const double runLeft = p.x() - kInk, runRight = p.x() + kInk;
    if (parent != line.fromPosition) {
      parent = line.fromPosition;
      run = out.size();
      out.push_back(ui::Rect(runLeft, p.y() - kInk, runRight - runLeft, 0));
    }
    ui::Rect& r = out[run];
    r.height = std::max(r.height, c.y() + kInk - r.y);
    if (c.x() + kInk > runRight) {
      const double top = c.y() - bendRadius(p, c) - kInk;
      out.push_back(ui::Rect(runRight, top, c.x() + kInk - runRight, c.y() + kInk - top));
    }
  }
  return out;
}

void drawConnectingLines(ui::GraphicsContext& g, const AgentTraceRenderModel& model, double dashPhase, LineDrawMode mode,
                         const EdgeProgressFn& progress) {
  const ui::Rect visible = g.visibleRect();
  const double top = visible.y, bottom = visible.maxY();
  constexpr double dashPeriod = 10, width = kLineWidth;
  // A dashed connector's vertical run is stroked from the start of the dash it has at the top of
  // the visible band, and in the animated layer from where a shorter sibling's run ended (siblings
  // share the run and its dashes): the same dashes, without making those nobody sees or that are
  // already drawn.
  std::uint32_t runParent = UINT32_MAX;
  double runCoveredTo = 0;
  forEachStroke(model, top, bottom, mode, progress, [&](const Stroke& s) {
    const AgentTraceLine& line = s.line;
    const QPointF &p = s.p, &c = s.c;
    const ui::Color color = line.isError ? Zolva::Color::error.opacity(0.6) : Zolva::Color::border;
    const ui::StrokeStyle solid{width, ui::LineCap::round, ui::LineJoin::miter, 10};
    if (s.runOnly) {
      // The run to just past the band's bottom: the cap there is out of sight, as the bend is.
      QPainterPath path(p);
      path.lineTo(p.x(), bottom + width);
      g.stroke(path, color, solid);
      return;
    }
    const double r = s.radius, runEnd = s.runEnd, fraction = s.fraction;
    double phase = line.isRunning ? dashPhase : 0;
    QPointF start = p;
    if (line.isRunning && fraction >= 1 && runEnd > p.y()) {
      double skipTo = top - width;
      const bool shared = mode != LineDrawMode::base && !line.isError;
      if (shared && runParent == line.fromPosition) skipTo = std::max(skipTo, runCoveredTo);
      const double skip = std::min(skipTo, runEnd) - p.y();
      const double dashStart = std::floor((phase + skip) / dashPeriod) * dashPeriod - phase;
      if (dashStart > 0) start = QPointF(p.x(), p.y() + dashStart), phase = 0;
      if (shared) {
        if (runParent != line.fromPosition) runCoveredTo = 0;
        runParent = line.fromPosition;
        runCoveredTo = std::max(runCoveredTo, runEnd);
      }
    }
    QPainterPath path(start);
    // A dashed run that reaches past the band ends just below it, where its cap is out of sight
    // as its bend is: the dashes nobody sees are not made.
    const double cut = bottom + 2 * width;
    if (line.isRunning && fraction >= 1 && runEnd > cut) {
      if (start.y() >= cut) return;
      path.lineTo(p.x(), cut);
    } else if (s.bends) {
      path.lineTo(p.x(), c.y() - r);
      path.quadTo(QPointF(p.x(), c.y()), QPointF(p.x() + r, c.y()));
      path.lineTo(c);
    } else {
      path.lineTo(p.x(), c.y());
    }
    if (fraction < 1) path = ui::trimmedPath(path, 0, fraction);
    ui::StrokeStyle stroke = solid;
    if (line.isRunning) {
      stroke.dash = {6, 4};
      stroke.dashPhase = phase;
    }
    g.stroke(path, color, stroke);
  });
}

namespace {

View stepView(const AgentTraceGraphInputs& in, const std::shared_ptr<const AgentTraceRenderModel>& model, std::size_t i, double width) {
  const AgentTraceLayoutNode layout = model->layoutNode(i);
  const SpanTreeNode& tree = model->treeNode(i);
  const std::string id = layout.id();
  const bool expanded = in.expanded->count(id) > 0;
  const auto* span = tree.span;
  auto actions = in.actions;
  auto flow = model->flowNode(i);
  // Only a span with no end asks for its trace's last sign of life.
  std::optional<SpanRun> run = span && isSpanRunning(*span) ? spanRun(*span, traceLastSeen(*in.trace)) : std::nullopt;
  View row = View(AgentTraceNodeRow{flow, span, tree.depth == 0, in.selectedNodeID == id, expanded,
                                    tree.hasChildren(), [actions, id, span] { actions.selectNode(id, *span); },
                                    [actions, id] { actions.toggleExpansion(id); }, run})
                 .frame(std::nullopt, 40);
  View detail = ui::If(expanded,
                       View(AgentTraceNodeDetail{flow, *in.trace})
                           .frame(std::nullopt, AgentTraceRenderModel::detailExpandedHeight)
                           .clipped()
                           .transition(ui::Transition::opacity().combined(ui::Transition::move(ui::Edge::top))),
                       ui::EmptyView());
  View step = ui::VStack(ui::HAlign::leading, 0, {row, detail})
                  .frame(ui::FrameBounds{.maxWidth = width, .maxHeight = ui::infinity,
                                         .alignment = ui::Alignment::topLeading()});
  if (in.performanceMode == AgentTracePerformanceMode::full) {
    const bool shown = in.entranceComplete;
    std::optional<ui::Animation> a;
    if (!in.reduceMotion) a = Zolva::Motion::entrance().delay(double(tree.depth) * 0.025);
    step = step.opacity(shown ? 1 : 0).offset(0, shown ? 0 : 12).animation(a, ui::AnyValue(shown));
  }
  return step;
}

}  // namespace

View agentTraceTreeContent(const AgentTraceGraphInputs& in) {
  return ui::GeometryReader([in](ui::Size viewport) { return agentTraceTreeContent(in, viewport.width); });
}

View agentTraceTreeContent(const AgentTraceGraphInputs& in, double viewportWidth) {
  auto model = in.model;
  // The rows narrow to the viewport; the graph is as wide as its widest row then is.
  auto fitted = [model, viewportWidth](std::size_t i) {
    ui::Rect r = model->frame(i);
    r.width = AgentTraceLayoutEngine::fittedRowWidth(r.x, viewportWidth);
    return r;
  };
  const double deepestX = model->contentSize.width - AgentTraceLayoutEngine::rowWidth - AgentTraceLayoutEngine::margin;
  const ui::Size size{std::min(model->contentSize.width,
                               deepestX + AgentTraceLayoutEngine::fittedRowWidth(deepestX, viewportWidth) + AgentTraceLayoutEngine::margin),
                      model->contentSize.height};
  auto keys = in.keyedLines;

  // Base connectors; while the draw-in moves, a timeline redraws them on each frame.
  // Once drawn in, keyed and unkeyed connectors alike are whole: no per-line lookups. While the
  // keyed model is the one shown, every line is keyed; after an expansion only those it has.
  auto progressAt = [keys, model](double value) {
    if (!keys || value >= 1) return EdgeProgressFn();
    if (keys == model) return EdgeProgressFn([value](const AgentTraceLine&) { return value; });
    return EdgeProgressFn([keys, model, value](const AgentTraceLine& line) {
      return keys->hasLine(model->fromSpanId(line), model->toSpanId(line)) ? value : 1.0;
    });
  };
  // Base connectors. Keyed connectors are hidden until the draw-in, which then fades the layer in
  // with the toolkit's own animation (it follows the host's frame clock in every host). Their
  // pixels are kept while the view stands still, so the animated layer's frames do not redraw them.
  const auto edge = in.edgeProgress;
  const double drawnIn = edge.to;
  View base = ui::CachedCanvas([model, fn = progressAt(drawnIn)](ui::GraphicsContext& g, ui::Size) {
                drawConnectingLines(g, *model, 0, LineDrawMode::base, fn);
              })
                  .frame(model->contentSize.width, model->contentSize.height)
                  .opacity(drawnIn)
                  .animation(edge.animation, ui::AnyValue(drawnIn))
                  .accessibilityIdentifier("agentTraceConnectors")
                  .accessibilityValue(drawnIn >= 1 ? "drawn" : "hidden");

  View active = ui::EmptyView(), marching = ui::EmptyView();
  if (in.performanceMode == AgentTracePerformanceMode::full && model->hasActiveLines()) {
    const double glowStart = in.glowStartTime;
    // The glow is computed only around the running and failed connectors (stroke and caps included).
    const ui::Rect ink = model->activeLineBounds.insetBy(-2, -2);
    const auto fn = progressAt(edge.to);
    const auto fill = [&](View v) {
      return v.frame(model->contentSize.width, model->contentSize.height, ui::Alignment::topLeading());
    };
    // The failed connectors stand still: their strokes are kept, and with them their glow, which
    // stands still too.
    View still = ui::CachedCanvas(ui::AnyValue(std::tuple{model.get(), keys.get(), edge.to}),
                                  [model, fn](ui::GraphicsContext& g, ui::Size) {
                                    drawConnectingLines(g, *model, 0, LineDrawMode::failedStill, fn);
                                  });
    // The running ones march: a timeline draws their dashes again at each tick, only while the box
    // around them is in view (a run's last step far below asks for no frames), and a tick paints
    // again only where they draw, not the box.
    struct Dashes {
      View view;
      ui::Rect box;
    };
    auto dashes = [&](LineDrawMode mode) -> std::optional<Dashes> {
      std::vector<ui::Rect> parts = connectorInkParts(*model, mode);
      if (parts.empty()) return std::nullopt;
      ui::Rect box;
      for (const ui::Rect& r : parts) box = box.united(r);
      for (ui::Rect& r : parts) r = r.offsetBy(-box.x, -box.y);
      auto ticking = [model, fn, glowStart, mode, box, parts](std::size_t) {
        return ui::TimelineView(ui::TimelineSchedule::periodic(kDashStep), [model, fn, glowStart, mode, box, parts](double now) {
          // Whole points, so each step moves every dash by one point, never by a fraction of a pixel.
          const double phase = std::fmod(std::round((now - glowStart) * kDashSpeed), 20);
          return ui::inkParts(ui::Canvas([model, fn, phase, mode, box](ui::GraphicsContext& g, ui::Size) {
                                // In the graph's coordinates, as the connectors are laid out, and
                                // only what the painter's clip lets through (a frame paints each
                                // dash's part of the window on its own).
                                const ui::Rect band = g.clippedVisibleRect().offsetBy(box.x, box.y);
                                if (band.isEmpty()) return;
                                g.translate(-box.x, -box.y);
                                ui::GraphicsContext graph(g.painter(), model->contentSize, band, ui::Color(), g.time());
                                drawConnectingLines(graph, *model, phase, mode, fn);
                              }),
                              parts);
        });
      };
      return Dashes{fill(ui::LazyPositionedLayer({.size = model->contentSize,
                                                  .count = 1,
                                                  .frame = [box](std::size_t) { return box; },
                                                  .key = [](std::size_t) { return std::uint64_t(1); },
                                                  .item = ticking,
                                                  .overscan = 0})),
                    box};
    };
    // The glow spreads no further than its reach, so a change repaints only that far around it.
    // It stands still, so it is given the layer's start as its time.
    constexpr double glowReach = 20;
    auto glowing = [&](View layer, const ui::Rect& around) {
      return ui::layerEffect(fill(layer), "spanActiveGlow",
                             {model->contentSize, 0.0, glowReach, 0.4, LinearPalette::danger, LinearPalette::accent},
                             {glowReach, glowReach}, true, around);
    };
    // The still glow is kept as a picture, so painting again over it (where dashes march) copies
    // its pixels. The running failed connectors glow on their own, their glow moving with their
    // dashes; the other running ones have none, and march above.
    std::vector<View> layers{ui::keptPicture(glowing(still, ink))};
    if (auto failing = dashes(LineDrawMode::failedRunning))
      layers.push_back(glowing(failing->view, failing->box.insetBy(-2, -2)));
    active = fill(ui::ZStack(ui::Alignment::topLeading(), std::move(layers)));
    if (auto plain = dashes(LineDrawMode::plainRunning)) marching = plain->view;
  }

  auto inputs = in;
  View steps = ui::LazyPositionedLayer(
      {.size = size,
       .count = model->visibleCount(),
       .frame = fitted,
       .key = [model](std::size_t i) { return model->treeIndex(i) * 0x9E3779B97F4A7C15ull + 1; },
       .item = [inputs, model, fitted](std::size_t i) { return stepView(inputs, model, i, fitted(i).width); }})
                     .accessibilityIdentifier("agentTraceSteps");

  // The focused step with the graph's margin around it, so Home shows the top of the graph.
  ui::Rect focused;
  if (in.focusedIndex >= 0 && static_cast<std::size_t>(in.focusedIndex) < model->visibleCount()) {
    const ui::Rect row = fitted(static_cast<std::size_t>(in.focusedIndex));
    constexpr double m = AgentTraceLayoutEngine::margin;
    focused = ui::Rect(row.x - m, row.y - m, row.width + 2 * m, row.height + 2 * m);
  }
  View graph = ui::ZStack(ui::Alignment::topLeading(), {base, active, marching, steps}).frame(size.width, size.height, ui::Alignment::topLeading());
  return ui::ScrollView(ui::scrollRevealing(graph, in.scroll, focused, in.revealRequest), ui::ScrollAxes::both, true, in.scroll);
}

}  // namespace skorvel
