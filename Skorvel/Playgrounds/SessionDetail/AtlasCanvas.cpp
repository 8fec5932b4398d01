// The atlas canvas: grid, connectors in start order, one node per span (tap selects, hover shows
// the tooltip), and the breathing ring around the selected node.
#include <QPainterPath>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Playgrounds/SessionDetail/AtlasParts.h"

namespace skorvel::atlas {

namespace T = SessionDetailFleetTokens;
using View_ = AtlasSessionDetailView;
using State = AtlasSessionDetailView::State;

namespace {

// Turns one frame's nodes into stacked layers, later ones drawn over earlier ones. Circles and
// connectors both take their places from AtlasSessionDetailView::position, so a curve meets the
// centres of its two nodes as long as both use the same canvas size. Taps and hovers don't touch
// the views: they write span ids to the state through the frame's handle, and the next build reads
// them back to choose opacities, the ring and the tooltip. The callbacks hold copies or shared
// pointers, because the frame itself only borrows the view and the state.
const ui::Size kCanvas{View_::canvasWidth, View_::canvasHeight};

// Grows from the node's hit circle to 1.35 times its size while fading, every 1.6 s.
struct BreathRing {
  // The node's own tint, so the ring of a failed span is red like its circle.
  ui::Color color;
  struct State {
    // Set once when the ring appears and not reset here; the repetition comes from the animation.
    // False is the start look (scale 1.0, opacity 0.55), true the end look (scale 1.35, opacity
    // 0).
    bool pulse = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    return ui::Circle()
        .strokeBorder(color.opacity(s.pulse ? 0 : 0.55), 1)
        .scaleEffect(s.pulse ? 1.35 : 1.0)
        .onAppear([st] {
          // The change has to happen inside withAnimation. A plain update would jump straight to
          // the end look, where the opacity is 0 and the ring can't be seen.
          ui::withAnimation(ui::Animation::easeOut(1.6).repeatForever(false),
                            [&] { st.update([](State& v) { v.pulse = true; }); });
        });
  }
};

// Vertical lines stand at quarters of the width (145, 290 and 435), horizontal ones at the top of
// each lane. The grid takes no hits, so it can't hold back taps or hovers.
ui::View atlasGrid() {
  ui::Views lines;
  for (int i = 1; i <= 3; ++i)
    lines.push_back(ui::Fill(T::ruleFaint).frame(1, View_::canvasHeight).offset(View_::canvasWidth * i * 0.25, 0));
  // 420 / 6 gives lanes 70 high, the same division position() makes, so nodes sit midway between
  // two lines.
  const double laneHeight = View_::canvasHeight / double(View_::laneCount);
  for (std::int64_t i = 0; i < View_::laneCount; ++i)
    lines.push_back(ui::Fill(T::ruleFaint).frame(View_::canvasWidth, 1).offset(0, laneHeight * double(i)));
  return ui::ZStack(ui::Alignment::topLeading(), std::move(lines))
      .frame(View_::canvasWidth, View_::canvasHeight, ui::Alignment::topLeading())
      .allowsHitTesting(false);
}

// Joins neighbours in the vector, so the order of `nodes` decides which spans are linked; it says
// nothing about parent and child.
void drawConnectors(ui::GraphicsContext& ctx, ui::Size size, const std::vector<AtlasNode>& nodes,
                    const zolva::tracekit::Trace& trace) {
  if (nodes.size() < 2) return;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const ui::Point p0 = View_::position(nodes[i - 1], trace, size);
    const ui::Point p1 = View_::position(nodes[i], trace, size);
    // Both control points share the middle x, each at the height of its own end, so the curve
    // leaves and arrives horizontally. From (22, 35) to (290, 105) they are (156, 35) and (156,
    // 105).
    const double mid = (p0.x + p1.x) / 2;
    QPainterPath path;
    path.moveTo(p0.x, p0.y);
    path.cubicTo(mid, p0.y, mid, p1.y, p1.x, p1.y);
    ctx.stroke(path, T::cyan.opacity(0.18), 0.8);
  }
}

// `r` is the radius of the visible circle; the view built around it is larger and is placed by the
// caller.
ui::View nodeView(const Frame& f, const AtlasNode& node, double r) {
  const std::string id = node.id();
  const bool selected = f.s.selectedSpanID == id;
  const bool hovered = f.s.hoveredSpanID == id;
  const ui::Color tint = node.span.status.isError() ? T::critical : T::cyan;
  // Selection wins over hover: a node that is both gets 0.95, not 0.75.
  const double fillOpacity = selected ? 0.95 : (hovered ? 0.75 : 0.55);
  // Seven points more than the circle on each side, which makes small nodes easier to hit: a
  // radius of 6 gives a 26 pt target. The ring starts at this size too.
  const double side = 2 * r + 14;
  ui::Views layers;
  // Pushed before the circle so that it lies beneath it. With reduced motion the ring is left out,
  // and the stronger fill and border alone mark the selection.
  if (selected && !f.reduceMotion)
    layers.push_back(ui::View(BreathRing{tint}).frame(side, side).allowsHitTesting(false));
  layers.push_back(ui::Circle()
                       .fill(tint.opacity(fillOpacity))
                       .overlay(ui::Circle().strokeBorder(tint.opacity(selected ? 1.0 : 0.45), selected ? 1.2 : 0.6))
                       .frame(2 * r, 2 * r));
  const ui::Point centre = View_::position(node, f.view.session.trace, kCanvas);
  // A copy of the handle for the callbacks, which run after this function has returned and must
  // not refer to `f`.
  auto st = f.st;
  return ui::ZStack(ui::Alignment::center(), std::move(layers))
      .frame(side, side)
      .contentShape(ui::Circle())
      .onTapGesture([st, id] { st.update([&](State& v) { v.selectedSpanID = id; }); })
      .onContinuousHover([st, id, centre, r](std::optional<ui::Point> p) {
        if (p) {
          const ui::Point at{centre.x + p->x - r, centre.y + p->y - r};
          // Id and location change in one update, so the tooltip is not built for one node at
          // another's place.
          st.update([&](State& v) {
            v.hoveredSpanID = id;
            v.hoverLocation = at;
          });
        } else {
          // Another node may already have taken the hover.
          const State* now = st.get();
          // Clearing without this comparison would wipe out the newer node's hover when its enter
          // event comes before this node's leave event.
          if (now && now->hoveredSpanID == id) st.update([](State& v) { v.hoveredSpanID.reset(); });
        }
      })
      .help(node.span.name + " \u00B7 " + View_::durationText(node.durationSeconds))
      .accessibilityLabel(node.span.name + " \u00B7 " + View_::durationText(node.durationSeconds));
}

ui::View tooltip(const AtlasNode& node) {
  return ui::VStack(ui::HAlign::leading, 2, {
                        ui::Text(node.span.name).font(T::microFont()).foreground(T::text).lineLimit(1),
                        ui::Text(View_::durationText(node.durationSeconds)).font(T::microFont()).foreground(T::textMuted),
                    })
      .padding(6, 4)
      .background(T::canvas.opacity(0.9))
      .overlay(ui::Rectangle().strokeBorder(T::ruleStrong, 1));
}

}  // namespace

ui::View atlasCanvas(const Frame& f) {
  const auto& trace = f.view.session.trace;
  // Shared by the connector drawing and the ForEach callbacks, which then need neither the frame
  // nor a vector copy each.
  auto nodes = std::make_shared<const std::vector<AtlasNode>>(f.nodes);
  // Built once, index for index with `nodes`; the ForEach callbacks look up the id and the view by
  // the same index, so the two must stay the same length and order.
  auto views = std::make_shared<ui::Views>();
  for (const AtlasNode& node : *nodes) {
    const ui::Point p = View_::position(node, trace, kCanvas);
    views->push_back(nodeView(f, node, View_::radius(node)).position(p.x, p.y));
  }
  // Order matters here: grid at the back, then connectors, then nodes. The drawing callback
  // captures the trace by value, although `trace` is a reference in this function.
  ui::Views layers{
      atlasGrid(),
      ui::Canvas([nodes, trace](ui::GraphicsContext& ctx, ui::Size size) { drawConnectors(ctx, size, *nodes, trace); })
          .frame(View_::canvasWidth, View_::canvasHeight)
          .allowsHitTesting(false),
      // A plot: spans that start and last alike lie on one another, as the map places them.
      ui::ForEach(
          nodes->size(), [nodes](std::size_t i) { return (*nodes)[i].span.spanId.id; },
          [views](std::size_t i) { return (*views)[i]; })
          .laysOverOnPurpose(),
  };
  // Added last so that it covers the nodes, and without hit testing so that it can't take the
  // hover from the node beneath it. A hovered id that matches no node shows no tooltip.
  if (f.s.hoveredSpanID) {
    for (const auto& node : *nodes) {
      if (node.id() != *f.s.hoveredSpanID) continue;
      const ui::Point c = View_::tooltipCenter(f.s.hoverLocation);
      layers.push_back(tooltip(node).position(c.x, c.y).allowsHitTesting(false).laysOverOnPurpose());
      break;
    }
  }
  return ui::ZStack(ui::Alignment::topLeading(), std::move(layers))
      .frame(View_::canvasWidth, View_::canvasHeight, ui::Alignment::topLeading())
      .background(T::surfaceLow)
      .overlay(ui::Rectangle().strokeBorder(T::rule, 1));
}

}  // namespace skorvel::atlas
